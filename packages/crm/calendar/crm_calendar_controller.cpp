/*
 * Turns the CRM meetings of a requested range into shared calendar entries and gives the QML page
 * a model that registers the controller serving them. Each entry carries the meeting it was built
 * from, so a tap needs only the entry's id: the model finds the entry, opens its sheet and reads
 * the meeting back when the user joins. The component has to be completed before entries open or a
 * month can be picked; until then those calls return without effect.
 */
#include "crm/calendar/crm_calendar_controller.h"

#include "calendar_kit/mobile_event_sheet.h"
#include "calendar_kit/month_picker_sheet.h"
#include "common/detached_task.h"
#include "crm/crm_app_router.h"
#include "crm/crm_format.h"
#include "crm_domain/usecases/crm_usecases.h"
#include "desktop/app_router.h"
#include "desktop/url_launcher_utils.h"

#include <QJSEngine>
#include <QPointer>

CalendarEntry CrmCalendarController::entryOf(const CrmMeetingEntity& meeting) {
  auto entry = std::make_shared<CalendarEntryViewItem>();
  entry->id = QStringLiteral("crm_meeting:") + QString::number(meeting.id);
  entry->title = meeting.title;
  entry->startsAt = meeting.startsAt;
  // An all-day meeting leaves the end unset, even when the meeting has one.
  if (!meeting.isAllDay) entry->endsAt = meeting.endsAt;
  entry->source = CalendarSource::crm;
  for (const auto& attendee : meeting.attendees)
    entry->guests << CalendarGuest{attendee.name, attendee.photoUrl};
  for (const auto& participant : meeting.participants)
    entry->guests << CalendarGuest{participant.user.name, std::nullopt};
  // Taken after both loops: 2 attendees and 1 participant give 3.
  entry->guestsCount = int(entry->guests.size());
  if (!meeting.location.isEmpty()) entry->location = meeting.location;
  entry->canJoin = meeting.onlineMeetingUrl.has_value();
  entry->reminderMinutes = 0;
  // join() casts this back to exactly CrmMeetingEntity; with another type stored here it would
  // return false.
  entry->origin = meeting;
  entry->isCanceled = meeting.isCanceled();
  entry->cancelComment = meeting.cancelComment;
  return entry;
}

// Returns nullopt when the use case fails and an empty list when the range has no meetings. With
// `to` on 1 June, the last day asked for is 31 May.
QCoro::Task<std::optional<CalendarEntries>> CrmCalendarController::fetchEvents(QDateTime from,
                                                                               QDateTime to) {
  // The range ends before `to`: its last day is the one before.
  GetCrmMeetingsUseCaseParams params{from, QDateTime(to.date().addDays(-1), QTime(0, 0)),
                                     std::nullopt};
  auto useCase = getUseCase<GetCrmMeetingsUseCase>();
  auto fetching = useCase->call(std::move(params));
  const auto result = co_await std::move(fetching);
  if (!result) co_return std::nullopt;
  CalendarEntries entries;
  for (const auto& meeting : *result) entries << entryOf(meeting);
  co_return entries;
}

CrmCalendarModel::CrmCalendarModel(QObject* parent) : QObject(parent) {}

CrmCalendarModel::~CrmCalendarModel() {
  if (controller_) ControllerRegistry::instance().remove<CrmCalendarController>(tag_);
}

void CrmCalendarModel::componentComplete() {
  tag_ = QStringLiteral("crm_calendar_") + QString::number(quintptr(this));
  controller_ = std::make_shared<CrmCalendarController>();
  // The shared pointer owns the controller, so the QML engine must not delete it.
  QJSEngine::setObjectOwnership(controller_.get(), QJSEngine::CppOwnership);
  // Registered before the signal, so that whoever reacts to the new tag finds the controller under
  // it.
  ControllerRegistry::instance().put(controller_, tag_);
  emit changed();
}

bool CrmCalendarModel::join(const CalendarEntry& entry) {
  if (!entry) return false;
  const auto* meeting = std::any_cast<CrmMeetingEntity>(&entry->origin);
  if (!meeting || !meeting->onlineMeetingUrl) return false;
  if (!crmIsWebAddress(meeting->onlineMeetingUrl)) return false;
  return UrlLauncherUtils::launchBasicUrl(*meeting->onlineMeetingUrl);
}

void CrmCalendarModel::openEntry(const QString& entryId) {
  if (!controller_) return;
  CalendarEntry entry;
  for (const CalendarEntry& e : controller_->entries())
    if (e->id == entryId) entry = e;
  if (!entry) return;
  // Captures the entry and not the model: join() is static, so the button still works if the
  // page's model is gone.
  auto onJoin = [entry] {
    AppRouter::back();  // the sheet closes before the call opens
    join(entry);
  };
  detachLogged(MobileEventSheet::open(entry, onJoin, nullptr), "a CRM meeting's sheet");
}

void CrmCalendarModel::pickMonth() {
  if (!controller_) return;
  // The controller may go away while the picker is open, so it is tested again after the wait. It
  // is passed to the lambda as a parameter because a coroutine keeps its parameters, while
  // captures would die with the temporary lambda.
  QPointer<CrmCalendarController> controller(controller_.get());
  detachLogged(
      [](QPointer<CrmCalendarController> controller) -> QCoro::Task<void> {
        auto picking = CalendarMonthPickerSheet::pick(controller->cursor());
        const auto month = co_await std::move(picking);
        if (controller && month) controller->pickMonth(*month);
      }(controller),
      "picking a CRM calendar month");
}

void CrmCalendarModel::newMeeting() {
  detachLogged(CrmAppRouter::openNewMeetingPage(), "a new CRM meeting");
}

#include "moc_crm_calendar_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
