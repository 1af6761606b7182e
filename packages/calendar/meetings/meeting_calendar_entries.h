#pragma once
// Meetings made into calendar entries (one per occurrence), and the meeting actions on an entry:
// answering the invitation and joining the meeting's call.
#include "calendar_kit/calendar_entry.h"
#include "conversation_domain/entities/chat_entities.h"

#include <qcoro/qcorotask.h>

namespace MeetingCalendarEntries {
// One entry per occurrence of the meeting's times, for the member with this SSO id.
CalendarEntries calendarEntries(const MeetingEntity& meeting, const std::optional<QString>& ssoId);
// The first entry that has not ended by `now`, else the last; none without occurrences.
CalendarEntry nextCalendarEntry(const MeetingEntity& meeting, const std::optional<QString>& ssoId,
                                const QDateTime& now);
// "meeting:<id>:<start as local ISO-8601 with milliseconds>".
QString entryId(const QString& meetingId, const QDateTime& start);
}  // namespace MeetingCalendarEntries

namespace CalendarEntryMeeting {
// The meeting behind the entry, when it was made from one.
const MeetingEntity* meeting(const CalendarEntry& entry);
// Sends the answer; true when the service took it, false without a meeting or on a failure.
QCoro::Task<bool> rsvp(CalendarEntry entry, CalendarRsvp answer);
// Opens the meeting's call: the member's own conversation when they belong to the meeting, else
// through the meeting's code. False when there is neither or the service refused entry.
QCoro::Task<bool> joinMeeting(CalendarEntry entry);
}  // namespace CalendarEntryMeeting
