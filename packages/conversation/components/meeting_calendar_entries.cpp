/*
 * Turns a meeting into calendar entries, one per occurrence, and carries out answering and joining
 * from such an entry. Each entry keeps its meeting in origin, which rsvp and joinMeeting read
 * back. They reach services and the call page through MeetingActions, a replaceable set of
 * functions.
 */
#include "conversation/components/meeting_calendar_entries.h"

#include "common/domain_resources/injector.h"
#include "conversation/calls/calls_app_router.h"
#include "conversation/pages/messages/messages_controller.h"

namespace {

bool nonEmpty(const std::optional<QString>& text) { return text && !text->isEmpty(); }

}  // namespace

namespace {
std::optional<MeetingActions>& installedActions() {
  static std::optional<MeetingActions> actions;
  return actions;
}
// The use case is looked up at each call, so building the actions does not require it to be
// registered yet.
template <class U, class P>
auto throughContainer() {
  return [](P params) { return getIt().get<U>()->call(std::move(params)); };
}
}  // namespace

// Installs the program's actions on first use. The reference points into the shared slot, so do
// not hold it across setCurrent.
const MeetingActions& MeetingActions::current() {
  if (!installedActions()) installedActions() = program();
  return *installedActions();
}

// Passing none empties the slot, and the next current() builds the program's actions again.
void MeetingActions::setCurrent(std::optional<MeetingActions> actions) {
  installedActions() = std::move(actions);
}

MeetingActions MeetingActions::program() {
  MeetingActions a;
  a.rsvp = throughContainer<RsvpMeetingUseCase, RsvpMeetingUseCaseParams>();
  a.enterMeeting = throughContainer<EnterMeetingUseCase, QString>();
  a.getMeeting = throughContainer<GetMeetingUseCase, QString>();
  a.openCall = [](const QString& conversationId, const QString& title, bool video) {
    CallsAppRouter::openCallPage(conversationId, title, video);
  };
  a.ssoId = []() -> std::optional<QString> {
    const QString id = MessagesController::currentUserId();
    if (id.isEmpty()) return std::nullopt;
    return id;
  };
  return a;
}

namespace MeetingCalendarEntries {

// Falls back from display name to first and last name; trimming removes the joining space when one
// is empty, so "Ann" and "" give "Ann". An invitation without a user shows its e-mail.
QString guestName(const MeetingInvitationEntity& invitation) {
  if (!invitation.user) return invitation.email;
  const MeetingUserEntity& user = *invitation.user;
  if (!user.displayName.isEmpty()) return user.displayName;
  return (user.firstName + QLatin1Char(' ') + user.lastName).trimmed();
}

// The start is part of the id because the occurrences of a meeting share its id.
QString entryId(const QString& meetingId, const QDateTime& start) {
  return QStringLiteral("meeting:") + meetingId + QLatin1Char(':') +
         start.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

CalendarEntries calendarEntries(const MeetingEntity& meeting, const std::optional<QString>& ssoId) {
  // Without a user id nobody counts as organizer or invited, so the entries offer neither a reply
  // nor membership.
  const bool organizer = nonEmpty(ssoId) && meeting.createdBy && meeting.createdBy->ssoId == *ssoId;
  std::optional<MeetingInvitationEntity> mine;
  if (nonEmpty(ssoId)) mine = meeting.invitationOf(*ssoId);
  QList<CalendarGuest> guests;
  for (const MeetingInvitationEntity& invitation : meeting.guestInvitations())
    guests << CalendarGuest{guestName(invitation),
                            invitation.user ? invitation.user->photoUrl : std::nullopt};

  CalendarEntries list;
  for (const MeetingOccurrenceEntity& time : meeting.times()) {
    auto entry = std::make_shared<CalendarEntryViewItem>();
    entry->id = entryId(meeting.id, time.startsAt);
    entry->title = meeting.title;
    entry->startsAt = time.startsAt.toLocalTime();
    entry->endsAt = time.endsAt.toLocalTime();
    entry->source = CalendarSource::work;
    entry->guestsCount = int(guests.size());
    entry->guests = guests;
    entry->isOrganizer = organizer;
    // The organizer is never asked to reply, even when also on the invitation list.
    entry->needsReply = !organizer && mine && mine->response == QLatin1String("none");
    entry->canRespond = !organizer && mine.has_value();
    entry->response = mine ? calendarRsvpFromValue(mine->response) : std::nullopt;
    entry->isMember = organizer || mine.has_value();
    entry->canJoin = nonEmpty(meeting.conversationId) || !meeting.code.isEmpty();
    entry->reminderMinutes = int(meeting.reminderMinutes.value_or(0));
    // Must stay a MeetingEntity, the exact type that meeting() casts to.
    entry->origin = meeting;
    list << entry;
  }
  return list;
}

// Picks the first entry, in the order of times(), that has not ended, using the start when there
// is no end. An entry ending exactly at now counts as over. When all are over the last is
// returned, and null when there are none.
CalendarEntry nextCalendarEntry(const MeetingEntity& meeting, const std::optional<QString>& ssoId,
                                const QDateTime& now) {
  const CalendarEntries entries = calendarEntries(meeting, ssoId);
  for (const CalendarEntry& entry : entries)
    if (entry->endsAt.value_or(entry->startsAt) > now) return entry;
  return entries.isEmpty() ? nullptr : entries.last();
}

}  // namespace MeetingCalendarEntries

namespace CalendarEntryMeeting {

// Gives null for a null entry or one of another origin. The pointer looks into the entry and is
// valid only while that lives.
const MeetingEntity* meeting(const CalendarEntry& entry) {
  return entry ? std::any_cast<MeetingEntity>(&entry->origin) : nullptr;
}

QCoro::Task<bool> rsvp(CalendarEntry entry, CalendarRsvp answer, MeetingActions actions) {
  const MeetingEntity* m = meeting(entry);
  if (!m) co_return false;
  const RsvpMeetingUseCaseParams params{m->id, calendarRsvpValue(answer)};
  QCoro::Task<Either<void>> sending = actions.rsvp(params);
  const Either<void> result = co_await std::move(sending);
  co_return result.has_value();
}

QCoro::Task<bool> joinMeeting(CalendarEntry entry, MeetingActions actions) {
  const MeetingEntity* m = meeting(entry);
  if (!m) co_return false;
  MeetingEntity used = *m;
  // A member of a meeting with a conversation goes straight to the call. Anyone else enters by
  // code first, and the meeting that comes back replaces the stored one, since it may carry the
  // conversation id.
  if (!(entry->isMember && nonEmpty(used.conversationId))) {
    if (used.code.isEmpty()) co_return false;
    QCoro::Task<Either<MeetingEntity>> entering = actions.enterMeeting(used.code);
    Either<MeetingEntity> entered = co_await std::move(entering);
    if (!entered) co_return false;
    used = *entered;
  }
  // Entering can succeed without yielding a conversation; there is then no call to open.
  if (!nonEmpty(used.conversationId)) co_return false;
  actions.openCall(*used.conversationId, used.title, true);
  co_return true;
}

}  // namespace CalendarEntryMeeting
