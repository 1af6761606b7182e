#include "calendar/calendar_controller.h"

#include "calendar/calendar_services.h"
#include "common/detached_task.h"
#include "conversation/components/meeting_calendar_entries.h"

#include <QPointer>

CalendarController::CalendarController(QObject* parent) : CalendarBaseController(parent) {}

void CalendarController::onInit() {
  CalendarBaseController::onInit();
  if (const auto& watch = CalendarServices::current().watchApplications)
    appsWorker_ = watch(this, [this] { reload(); });
}

void CalendarController::onClose() {
  disconnect(appsWorker_);
  CalendarBaseController::onClose();
}

QCoro::Task<void> CalendarController::loadEvents() {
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
  if (!answer) co_return std::nullopt;
  CalendarEntries entries;
  for (const MeetingEntity& meeting : *answer) entries << fromMeeting(meeting);
  co_return entries;
}

QCoro::Task<Either<MeetingEntity>> CalendarController::createMeeting(
    CreateMeetingUseCaseParams params) {
  QPointer<CalendarController> self(this);
  QCoro::Task<Either<MeetingEntity>> creating = CalendarServices::current().createMeeting(params);
  Either<MeetingEntity> result = co_await std::move(creating);
  if (!result || !self) co_return result;
  CalendarEntries next = self->entries();
  next << fromMeeting(*result);
  // A load still outstanding would answer with the window as it was before this meeting existed
  // and drop the entries added here: read the window again instead.
  const bool outstanding = self->loading();
  self->setEntries(std::move(next));
  if (result->repeats() || outstanding) self->startLoad();
  co_return result;
}

QCoro::Task<bool> CalendarController::rsvp(CalendarEntry entry, CalendarRsvp answer) {
  QPointer<CalendarController> self(this);
  QCoro::Task<bool> sending = CalendarEntryMeeting::rsvp(
      std::move(entry), answer, CalendarServices::current().meetingActions());
  const bool accepted = co_await std::move(sending);
  if (accepted && self) self->startLoad();
  co_return accepted;
}

QCoro::Task<QList<UserEntity>> CalendarController::searchColleagues(QString query) {
  const std::optional<QString> me = CalendarServices::current().ssoId();
  const QString trimmed = query.trimmed();
  GetUsersUseCaseParams params;
  if (!trimmed.isEmpty()) params.search = trimmed;
  QCoro::Task<Either<UsersPageEntity>> asking = CalendarServices::current().getUsers(params);
  const Either<UsersPageEntity> answer = co_await std::move(asking);
  QList<UserEntity> colleagues;
  if (!answer) co_return colleagues;
  for (const UserEntity& user : answer->users) {
    if (!user.isActive || user.archived) continue;
    if (!user.ssoId || user.ssoId->isEmpty()) continue;
    if (me && *user.ssoId == *me) continue;
    colleagues << user;
  }
  co_return colleagues;
}

#include "moc_calendar_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
