/*
 * Fills a calendar with the member's meetings and keeps the open calendars in step when one is
 * created. Controllers enter a shared list on init and leave it on close; createMeeting walks that
 * list so that each adds the new entries itself. Service calls go through
 * CalendarServices::current(), and code that touches a controller after an await goes through a
 * QPointer, since the controller may be gone by then.
 */
#include "calendar/calendar_controller.h"

#include "calendar/calendar_services.h"
#include "common/detached_task.h"
#include "conversation/components/meeting_calendar_entries.h"

#include <QPointer>

CalendarController::CalendarController(QObject* parent) : CalendarBaseController(parent) {}

namespace {
// The calendars open now: a meeting made from one (or from a chat, on the kept one) shows in each.
QList<QPointer<CalendarController>>& openCalendars() {
  // Weak pointers: being listed does not keep a controller alive, so users of the list must check
  // for null.
  static QList<QPointer<CalendarController>> calendars;
  return calendars;
}
}  // namespace

void CalendarController::onInit() {
  CalendarBaseController::onInit();
  openCalendars() << QPointer<CalendarController>(this);
  // The watcher is optional; without one, appsWorker_ stays an empty connection and the calendar
  // does not follow application changes.
  if (const auto& watch = CalendarServices::current().watchApplications)
    appsWorker_ = watch(this, [this] { reload(); });
}

void CalendarController::onClose() {
  // Also sweeps out entries whose controller was destroyed without being closed.
  openCalendars().removeIf(
      [this](const QPointer<CalendarController>& c) { return c.isNull() || c == this; });
  disconnect(appsWorker_);
  CalendarBaseController::onClose();
}

QCoro::Task<void> CalendarController::loadEvents() {
  // Without the chat application the window is emptied and the meetings are not requested, so
  // entries from before its removal do not linger.
  if (!CalendarServices::current().hasChatApp()) {
    clearEvents();
    co_return;
  }
  QCoro::Task<void> loading = CalendarBaseController::loadEvents();
  co_await std::move(loading);
}

CalendarEntries CalendarController::fromMeeting(const MeetingEntity& meeting) {
  return MeetingCalendarEntries::calendarEntries(meeting, CalendarServices::current().ssoId());
}

QCoro::Task<std::optional<CalendarEntries>> CalendarController::fetchEvents(QDateTime from,
                                                                            QDateTime to) {
  const GetMeetingsUseCaseParams params{from, to, false};
  QCoro::Task<Either<MeetingList>> asking = CalendarServices::current().getMeetings(params);
  const Either<MeetingList> answer = co_await std::move(asking);
  // No value means the request failed, which differs from an empty list: that is a window without
  // meetings.
  if (!answer) co_return std::nullopt;
  CalendarEntries entries;
  for (const MeetingEntity& meeting : *answer) entries << fromMeeting(meeting);
  co_return entries;
}

QCoro::Task<Either<MeetingEntity>> CalendarController::createMeeting(
    CreateMeetingUseCaseParams params) {
  // The meeting exists on the service even if this controller dies during the wait, so the other
  // calendars are still updated and the result is still returned.
  QPointer<CalendarController> self(this);
  QCoro::Task<Either<MeetingEntity>> creating = CalendarServices::current().createMeeting(params);
  Either<MeetingEntity> result = co_await std::move(creating);
  if (!result) co_return result;
  // Every open calendar shows it where it stands, whichever month each shows.
  QList<QPointer<CalendarController>> calendars = openCalendars();
  // The loop runs over a copy, so changes to the shared list meanwhile do not disturb it. This
  // controller is added if it is not listed, for instance because it has closed, and the check
  // keeps it from receiving the entries twice.
  if (self && !calendars.contains(self)) calendars << self;
  for (const QPointer<CalendarController>& calendar : calendars)
    if (calendar) calendar->addCreated(*result);
  co_return result;
}

void CalendarController::addCreated(const MeetingEntity& meeting) {
  CalendarEntries next = entries();
  next << fromMeeting(meeting);
  // A load still outstanding would answer with the window as it was before this meeting existed
  // and drop the entries added here: read the window again instead.
  const bool outstanding = loading();
  setEntries(std::move(next));
  // A repeating meeting needs the reload too, because its further occurrences are read back from
  // the service. A single meeting added while nothing was loading costs no request.
  if (meeting.repeats() || outstanding) startLoad();
}

QCoro::Task<bool> CalendarController::rsvp(CalendarEntry entry, CalendarRsvp answer) {
  QPointer<CalendarController> self(this);
  QCoro::Task<bool> sending = CalendarEntryMeeting::rsvp(
      std::move(entry), answer, CalendarServices::current().meetingActions());
  const bool accepted = co_await std::move(sending);
  // A refused answer leaves the window as it is. The caller gets the verdict even when the
  // controller has gone.
  if (accepted && self) self->startLoad();
  co_return accepted;
}

QCoro::Task<QList<UserEntity>> CalendarController::searchColleagues(QString query) {
  const std::optional<QString> me = CalendarServices::current().ssoId();
  const QString trimmed = query.trimmed();
  GetUsersUseCaseParams params;
  // A blank query sets no search term at all, so "  " asks for users without a filter.
  if (!trimmed.isEmpty()) params.search = trimmed;
  QCoro::Task<Either<UsersPageEntity>> asking = CalendarServices::current().getUsers(params);
  const Either<UsersPageEntity> answer = co_await std::move(asking);
  QList<UserEntity> colleagues;
  if (!answer) co_return colleagues;
  for (const UserEntity& user : answer->users) {
    if (!user.isActive || user.archived) continue;
    // Colleagues without an SSO id are skipped, which also makes the dereference in the comparison
    // below valid.
    if (!user.ssoId || user.ssoId->isEmpty()) continue;
    if (me && *user.ssoId == *me) continue;
    colleagues << user;
  }
  co_return colleagues;
}

#include "moc_calendar_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
