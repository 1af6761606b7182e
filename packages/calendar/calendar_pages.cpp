/*
 * Connects the calendar pages to a controller and runs their actions. A page gets its controller
 * in componentComplete, either its own or the shared kept one, and its actions work on the
 * selected entry, an unread meeting or an entry id. Actions that wait run as detached tasks, so
 * they hold the page by QPointer and check it after the await. Failures of answering or joining
 * from the card show as a snack bar.
 */
#include "calendar/calendar_pages.h"

#include "calendar/calendar_services.h"
#include "calendar_kit/mobile_event_sheet.h"
#include "calendar_kit/month_picker_sheet.h"
#include "common/detached_task.h"
#include "conversation/components/meeting_calendar_entries.h"
#include "desktop/app_router.h"
#include "ui_kit/controllers/base/controller.h"

#include <QJSEngine>

CalendarPageState::CalendarPageState(QObject* parent) : QObject(parent) {}

// The tag is set only for a page with its own controller, so closing a page on the kept controller
// leaves that one registered.
CalendarPageState::~CalendarPageState() {
  if (!tag_.isEmpty()) ControllerRegistry::instance().remove<CalendarController>(tag_);
}

// QML calls this after the initial property values are set, so kept_ is final here; in the
// constructor it would still be false.
void CalendarPageState::componentComplete() {
  if (kept_) {
    controller_ = keptController();
  } else {
    controller_ = std::make_shared<CalendarController>();
    // The object's address in hex makes the tag unique among living pages: a page at 0x7f10 gets
    // "calendar:7f10". Two open pages therefore do not replace each other's controller.
    tag_ = QStringLiteral("calendar:") + QString::number(reinterpret_cast<quintptr>(this), 16);
    ControllerRegistry::instance().put<CalendarController>(controller_, tag_);
  }
  emit controllerChanged();
}

std::shared_ptr<CalendarController> CalendarPageState::keptController() {
  const QString tag = QLatin1String(keptTag);
  // Looking it up first makes repeated calls return the same controller, so its entries and month
  // survive between visits.
  if (auto found = ControllerRegistry::instance().find<CalendarController>(tag)) return found;
  return ControllerRegistry::instance().put<CalendarController>(
      std::make_shared<CalendarController>(), tag, true);
}

void CalendarPageState::openNewMeetingSheet(CalendarController* controller, const QString& start,
                                            const QString& title, const QString& conversationId) {
  // The raw pointer outlives the temporary shared_ptr because the registry holds the kept
  // controller.
  if (!controller) controller = keptController().get();
  QVariantMap properties{{"calendarController", QVariant::fromValue(controller)},
                         {"initialStart", start},
                         {"title", title},
                         {"conversationId", conversationId}};
  detachLogged(AppRouter::showSheet(QString::fromLatin1(newMeetingSheetUrl), properties),
               "new meeting sheet");
}

void CalendarPageState::newMeeting(const QString& start) {
  openNewMeetingSheet(controller_.get(), start);
}

void CalendarPageState::pickMonth() { detachLogged(runPickMonth(), "calendar month pick"); }

QCoro::Task<void> CalendarPageState::runPickMonth() {
  QPointer<CalendarPageState> self(this);
  if (!controller_) co_return;
  QCoro::Task<std::optional<QDate>> picking = CalendarMonthPickerSheet::pick(controller_->cursor());
  const std::optional<QDate> month = co_await std::move(picking);
  // A dismissed picker gives no month and changes nothing. The page is checked first, since the
  // controller is reached through it.
  if (self && month && self->controller_) self->controller_->pickMonth(*month);
}

void CalendarPageState::answer(int rsvp) {
  // Brings a number from QML into range before the cast: 7 becomes 2 and -1 becomes 0.
  detachLogged(runAnswer(CalendarRsvp(std::clamp(rsvp, 0, 2))), "calendar answer");
}

QCoro::Task<void> CalendarPageState::runAnswer(CalendarRsvp answer) {
  if (!controller_) co_return;
  // The entry is copied out before the selection is cleared; afterwards selected() would no longer
  // return it.
  const CalendarEntry entry = controller_->selected();
  controller_->select(nullptr);
  std::optional<Remembered> fromUnread;
  // The memory of the unread list counts only if the answered entry is the one opened from there.
  // If the member opened meeting A from the list and then selected B in the grid, answering B
  // leaves A's chat alone. It is reset either way, so it serves one answer at most.
  if (remembered_ && entry && remembered_->entryId == entry->id) fromUnread = remembered_;
  remembered_.reset();
  if (!entry) co_return;
  QPointer<CalendarPageState> self(this);
  QCoro::Task<bool> sending = controller_->rsvp(entry, answer);
  const bool accepted = co_await std::move(sending);
  // With the page gone there is nothing to report to, and remembered_ or the controller must not
  // be touched; the answer itself has already been sent.
  if (!self) co_return;
  if (!accepted) {
    AppRouter::showSnackBar(QStringLiteral("calendar_rsvp_failed"), true);
    co_return;
  }
  // Only an accepted invitation opened from the unread list clears that meeting's chat.
  if (answer == CalendarRsvp::accepted && fromUnread && fromUnread->list)
    fromUnread->list->markReadLater(fromUnread->meetingId);
}

void CalendarPageState::join() { detachLogged(runJoin(), "calendar join"); }

QCoro::Task<void> CalendarPageState::runJoin() {
  if (!controller_) co_return;
  const CalendarEntry entry = controller_->selected();
  controller_->select(nullptr);
  // Joining goes on if the page closes meanwhile; only the failure message is then left out.
  QPointer<CalendarPageState> self(this);
  QCoro::Task<bool> joining =
      CalendarEntryMeeting::joinMeeting(entry, CalendarServices::current().meetingActions());
  const bool joined = co_await std::move(joining);
  if (self && !joined) AppRouter::showSnackBar(QStringLiteral("meeting_join_failed"), true);
}

void CalendarPageState::openSelected() {
  if (controller_) controller_->select(nullptr);
  AppRouter::showSnackBar(QStringLiteral("coming_soon"));
}

void CalendarPageState::openUnread(UnreadMeetingsModel* list, const QString& meetingId) {
  if (!list || !controller_) return;
  const CalendarEntry entry = list->entryOf(meetingId);
  if (!entry) return;
  // Stores the entry id as well as the meeting id: the first is compared when answering, the
  // second tells the list which chat to mark read.
  remembered_ = Remembered{entry->id, list, meetingId};
  controller_->select(entry);
}

void CalendarPageState::openEntry(const QString& entryId) {
  if (!controller_) return;
  CalendarEntry entry;
  for (const CalendarEntry& e : controller_->entries())
    if (e->id == entryId) entry = e;
  if (!entry) return;
  // The sheet may outlast both the page and its controller, so its callbacks hold the two weakly
  // and keep their own copy of the entry.
  QPointer<CalendarController> calendar(controller_.get());
  QPointer<CalendarPageState> self(this);
  auto onJoin = [entry, self] {
    // Closes the sheet first, then joins in a detached task. The coroutine lambda takes the entry
    // and the page as parameters, not captures: parameters are copied into the coroutine frame,
    // while captures would die with the temporary lambda at the first suspension.
    AppRouter::back();
    detachLogged(
        [](CalendarEntry entry, QPointer<CalendarPageState> self) -> QCoro::Task<void> {
          QCoro::Task<bool> joining = CalendarEntryMeeting::joinMeeting(
              entry, CalendarServices::current().meetingActions());
          const bool joined = co_await std::move(joining);
          if (self && !joined) AppRouter::showSnackBar(QStringLiteral("meeting_join_failed"), true);
        }(entry, self),
        "calendar join");
  };
  auto onRsvp = [calendar, entry](CalendarRsvp answer) {
    return answerThrough(calendar, entry, answer);
  };
  detachLogged(MobileEventSheet::open(entry, onJoin, onRsvp), "calendar entry sheet");
}

QCoro::Task<bool> CalendarPageState::answerThrough(QPointer<CalendarController> calendar,
                                                   CalendarEntry entry, CalendarRsvp answer) {
  // A calendar that has gone counts as a refused answer. Being static, this works without the page
  // that opened the sheet.
  if (!calendar) co_return false;
  QCoro::Task<bool> sending = calendar->rsvp(std::move(entry), answer);
  co_return co_await std::move(sending);
}

CalendarController* CalendarPages::keptController() const {
  CalendarController* controller = CalendarPageState::keptController().get();
  // An object without a parent returned from an invokable method would otherwise belong to the QML
  // engine, whose garbage collector could delete it while the registry's shared_ptr still owns it.
  QJSEngine::setObjectOwnership(controller, QJSEngine::CppOwnership);
  return controller;
}

// Has to run before a page is opened by one of these names. The sheet's address comes from the
// same constant that openNewMeetingSheet uses, so both routes lead to one file.
void registerCalendarPages() {
  AppRouter::registerPage(QStringLiteral("CalendarPage"),
                          QStringLiteral("qrc:/Tarvo/Calendar/CalendarPage.qml"));
  AppRouter::registerPage(QStringLiteral("MobileCalendarPage"),
                          QStringLiteral("qrc:/Tarvo/Calendar/MobileCalendarPage.qml"));
  AppRouter::registerPage(QStringLiteral("NewMeetingSheet"),
                          QString::fromLatin1(CalendarPageState::newMeetingSheetUrl));
}

#include "moc_calendar_pages.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
