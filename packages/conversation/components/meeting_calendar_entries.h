#pragma once
// Meetings made into calendar entries (one per occurrence), and the meeting actions on an entry:
// answering the invitation and joining the meeting's call. The conversation's meeting cards and
// the member's calendar both use them.
#include "calendar_kit/calendar_entry.h"
#include "conversation_domain/entities/chat_entities.h"
#include "conversation_domain/usecases/conversation_usecases.h"

#include <qcoro/qcorotask.h>
#include <functional>
#include <optional>

// The services the meeting actions call. The program's run the chat data layer's use cases from
// the dependency container and open calls through the calls router; tests install their own.
struct MeetingActions {
  std::function<QCoro::Task<Either<void>>(RsvpMeetingUseCaseParams)> rsvp;
  std::function<QCoro::Task<Either<MeetingEntity>>(QString code)> enterMeeting;
  std::function<QCoro::Task<Either<MeetingEntity>>(QString id)> getMeeting;
  std::function<void(const QString& conversationId, const QString& title, bool video)> openCall;
  // The signed-in member's sso id; none when nobody is signed in.
  std::function<std::optional<QString>()> ssoId;

  static const MeetingActions& current();
  static void setCurrent(std::optional<MeetingActions> actions);
  static MeetingActions program();
};

namespace MeetingCalendarEntries {
// One entry per occurrence of the meeting's times, for the member with this SSO id.
CalendarEntries calendarEntries(const MeetingEntity& meeting, const std::optional<QString>& ssoId);
// The first entry that has not ended by `now`, else the last; none without occurrences.
CalendarEntry nextCalendarEntry(const MeetingEntity& meeting, const std::optional<QString>& ssoId,
                                const QDateTime& now);
// "meeting:<id>:<start as local ISO-8601 with milliseconds>".
QString entryId(const QString& meetingId, const QDateTime& start);
// How a guest is called: the display name, else first and last name, else the e-mail address.
QString guestName(const MeetingInvitationEntity& invitation);
}  // namespace MeetingCalendarEntries

namespace CalendarEntryMeeting {
// The meeting behind the entry, when it was made from one.
const MeetingEntity* meeting(const CalendarEntry& entry);
// Sends the answer; true when the service took it, false without a meeting or on a failure.
QCoro::Task<bool> rsvp(CalendarEntry entry, CalendarRsvp answer,
                       MeetingActions actions = MeetingActions::current());
// Opens the meeting's call: the member's own conversation when they belong to the meeting, else
// through the meeting's code. False when there is neither or the service refused entry.
QCoro::Task<bool> joinMeeting(CalendarEntry entry,
                              MeetingActions actions = MeetingActions::current());
}  // namespace CalendarEntryMeeting
