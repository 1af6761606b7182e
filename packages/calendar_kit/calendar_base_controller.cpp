/*
 * Holds a calendar's state: the cursor day, the view, the month of the small calendar, the loaded
 * entries, the hidden sources and the selection. Moving the cursor is what drives loading:
 * setCursor() compares the six-week window around the cursor's month with the one last asked for
 * and fetches only when they differ. A subclass supplies the entries through fetchEvents(), and a
 * sequence number drops answers that are out of date. The methods with string day keys and variant
 * maps pass the same state on to QML.
 */
#include "calendar_kit/calendar_base_controller.h"

#include "calendar_kit/calendar_dates.h"
#include "common/detached_task.h"
#include "common/time/clock.h"
#include "localization/cldr_date_format.h"

#include <QPointer>
#include <algorithm>

using namespace calendar_dates;

CalendarBaseController::CalendarBaseController(QObject* parent) : BaseGetXController(parent) {
  cursor_ = today();
  miniMonth_ = firstOfMonth(cursor_);
}

QDate CalendarBaseController::today() const { return Clock::current().now().date(); }

QDate CalendarBaseController::weekStart() const { return mondayOf(cursor_); }

// The window opens on the Monday on or before the 1st. For March 2025, whose 1st is a Saturday,
// that is 24 February, and the 42 days end on 6 April.
QDate CalendarBaseController::rangeStart() const { return mondayOf(firstOfMonth(cursor_)); }

QList<QDate> CalendarBaseController::monthGrid() const {
  const QDate start = rangeStart();
  QList<QDate> days;
  days.reserve(42);
  // The day number may run past the month's end and rolled() carries it over: 24 February 2025
  // plus 5 is day 29, which becomes 1 March.
  for (int i = 0; i < 42; ++i) days << rolled(start.year(), start.month(), start.day() + i);
  return days;
}

QList<QDate> CalendarBaseController::visibleDays() const {
  // Every view other than the week, the month included, yields just the cursor day.
  if (view_ != CalendarView::week) return {cursor_};
  const QDate monday = weekStart();
  QList<QDate> days;
  for (int i = 0; i < 7; ++i) days << rolled(monday.year(), monday.month(), monday.day() + i);
  return days;
}

void CalendarBaseController::onInit() {
  BaseGetXController::onInit();
  startLoad();
  // Set after the first load has started. Until then setCursor() moves the day without fetching.
  watchingCursor_ = true;
}

void CalendarBaseController::onClose() {
  watchingCursor_ = false;
  BaseGetXController::onClose();
}

void CalendarBaseController::startLoad() { detachLogged(loadEvents(), "calendar load"); }

// Every load takes a new ticket, and only the holder of the latest one may store entries or end
// the loading state.
QCoro::Task<void> CalendarBaseController::loadEvents() {
  const int ticket = ++loadSeq_;
  const QDate from = rangeStart();
  // Noted before the answer arrives, so moves inside the same window do not ask again meanwhile.
  // It also stays after a failed load; reload() asks again regardless.
  loadedRangeStart_ = from;
  setLoading(true);
  // The first day after the grid: for March 2025 the request runs from 24 February to 7 April.
  const QDate to = rolled(from.year(), from.month(), from.day() + 42);
  QPointer<CalendarBaseController> self(this);
  const QDateTime fromDay = dayOf(from);
  const QDateTime toDay = dayOf(to);
  QCoro::Task<std::optional<CalendarEntries>> fetching = fetchEvents(fromDay, toDay);
  std::optional<CalendarEntries> answer = co_await std::move(fetching);
  // Must come before setLoading(false), or an outdated answer would end the loading state of the
  // newer request.
  if (!self || self->loadSeq_ != ticket) co_return;
  // No value means the fetch failed, and the earlier entries stay.
  if (answer) self->setEntries(std::move(*answer));
  self->setLoading(false);
}

// The raised number makes a running load drop its answer, so the loading flag has to be cleared
// here. Forgetting the window makes the next cursor move fetch, even within the same month.
void CalendarBaseController::clearEvents() {
  ++loadSeq_;
  loadedRangeStart_.reset();
  setEntries({});
  setLoading(false);
}

void CalendarBaseController::setEntries(CalendarEntries entries) {
  entries_ = std::move(entries);
  ++revision_;
  emit entriesChanged();
}

void CalendarBaseController::setLoading(bool loading) {
  if (loading_ == loading) return;
  loading_ = loading;
  emit loadingChanged();
}

// An entry is listed only on the day it starts, even if it ends on a later one. All-day entries
// come first, then the others by start; equal starts keep their loaded order.
CalendarEntries CalendarBaseController::entriesOn(const QDate& day) const {
  CalendarEntries list;
  for (const CalendarEntry& entry : entries_)
    if (!hiddenSources_.contains(entry->source) && entry->startsAt.date() == day) list << entry;
  std::stable_sort(list.begin(), list.end(), [](const CalendarEntry& a, const CalendarEntry& b) {
    if (a->isAllDay() != b->isAllDay()) return a->isAllDay();
    return a->startsAt < b->startsAt;
  });
  return list;
}

void CalendarBaseController::setCursor(const QDate& day) {
  const bool changed = cursor_ != day;
  // Stored before the window check, because rangeStart() is computed from it. From 12 to 28 March
  // 2025 the window stays the same, while 2 April opens one that starts on 31 March and so loads.
  cursor_ = day;
  if (changed) emit cursorChanged();
  // The watcher: a load only when the six-week window moved.
  if (watchingCursor_ && (!loadedRangeStart_ || *loadedRangeStart_ != rangeStart())) startLoad();
}

void CalendarBaseController::moveTo(const QDate& day) {
  const QDate month = firstOfMonth(day);
  if (miniMonth_ != month) {
    miniMonth_ = month;
    emit miniMonthChanged();
  }
  // The selection is dropped even when the day stays the same.
  select(nullptr);
  setCursor(day);
}

void CalendarBaseController::goToday() { moveTo(today()); }

void CalendarBaseController::openDay(const QDate& day) {
  setView(CalendarView::day);
  moveTo(day);
}

void CalendarBaseController::setView(CalendarView view) {
  if (view_ != view) {
    view_ = view;
    emit viewChanged();
  }
  select(nullptr);
}

CalendarEntry CalendarBaseController::select(CalendarEntry entry) {
  // Compares the entry objects and not their ids. Loading does not touch the selection, so after a
  // reload it still holds the earlier object.
  if (selected_ != entry) {
    selected_ = entry;
    emit selectedChanged();
  }
  return entry;
}

void CalendarBaseController::pickMonth(const QDate& month) {
  moveTo(clampedInto(cursor_, month.year(), month.month()));
}

void CalendarBaseController::stepMonth(int n) {
  // Counts from the 1st so that a long month cannot skip a short one: 31 January plus one month
  // would carry into March. Month 13 rolls into January of the next year.
  const QDate target = rolled(cursor_.year(), cursor_.month() + n, 1);
  pickMonth(target);
}

// Only turns the small calendar's page. The cursor, the selection and the loaded window stay,
// until moveTo() sets the page back to the cursor's month.
void CalendarBaseController::stepMiniMonth(int n) {
  miniMonth_ = rolled(miniMonth_.year(), miniMonth_.month() + n, 1);
  emit miniMonthChanged();
}

void CalendarBaseController::toggleSource(CalendarSource source) {
  // remove() returns false when the source was not hidden, and then it is hidden now. The entries
  // stay loaded, since entriesOn() does the filtering, so showing a source again needs no fetch.
  if (!hiddenSources_.remove(source)) hiddenSources_.insert(source);
  ++revision_;
  emit entriesChanged();
}

// An id that is not among the loaded entries leaves the selection as it is.
void CalendarBaseController::selectId(const QString& entryId) {
  for (const CalendarEntry& entry : entries_)
    if (entry->id == entryId) {
      select(entry);
      return;
    }
}

void CalendarBaseController::reload() { startLoad(); }

QVariantMap CalendarBaseController::selectedMap() const {
  return selected_ ? entryMap(selected_) : QVariantMap();
}

QVariantList CalendarBaseController::monthGridDays() const {
  const QDate now = today();
  const QDate monday = weekStart();
  QVariantList days;
  for (const QDate& d : monthGrid())
    days << QVariantMap{{"key", key(d)},
                        {"day", d.day()},
                        {"inMonth", d.month() == cursor_.month()},
                        {"today", d == now},
                        {"cursor", d == cursor_},
                        {"first", d.day() == 1},
                        {"inCursorWeek", mondayOf(d) == monday}};
  return days;
}

QVariantList CalendarBaseController::miniMonthDays() const {
  const QDate now = today();
  const QDate monday = weekStart();
  // The grid follows the small calendar's month, while the cursor and week marks follow the
  // cursor, so both can be absent after paging away.
  const QDate start = mondayOf(miniMonth_);
  QVariantList days;
  for (int i = 0; i < 42; ++i) {
    const QDate d = rolled(start.year(), start.month(), start.day() + i);
    days << QVariantMap{{"key", key(d)},
                        {"day", d.day()},
                        {"inMonth", d.month() == miniMonth_.month()},
                        {"today", d == now},
                        {"cursor", d == cursor_},
                        {"inCursorWeek", mondayOf(d) == monday},
                        {"hasEntries", hasEntries(d)}};
  }
  return days;
}

QStringList CalendarBaseController::visibleDayKeys() const {
  QStringList keys;
  for (const QDate& d : visibleDays()) keys << key(d);
  return keys;
}

QStringList CalendarBaseController::weekDayKeys() const {
  const QDate monday = weekStart();
  QStringList keys;
  for (int i = 0; i < 7; ++i) keys << key(rolled(monday.year(), monday.month(), monday.day() + i));
  return keys;
}

QVariantList CalendarBaseController::entriesOnDay(const QString& day) const {
  QVariantList list;
  for (const CalendarEntry& entry : entriesOn(fromKey(day))) list << entryMap(entry);
  return list;
}

QList<QColor> CalendarBaseController::dotColorsOf(const CalendarEntries& entries) {
  QList<QColor> colors;
  for (const CalendarEntry& entry : entries) {
    // At most three different colours, in the day's order. Repeats take no place: red, red, blue,
    // green gives red, blue, green.
    if (colors.size() == 3) break;
    const QColor c = entry->color();
    if (!colors.contains(c)) colors << c;
  }
  return colors;
}

QVariantList CalendarBaseController::dotColors(const QString& day) const {
  QVariantList list;
  for (const QColor& c : dotColorsOf(entriesOn(fromKey(day)))) list << c;
  return list;
}

int CalendarBaseController::phoneWeeks() const {
  // Cell 35 opens the sixth row. In March 2025 it is the 31st, so six weeks are needed; in April
  // 2025 it is 5 May, and five are enough. The result is never four.
  return monthGrid().at(35).month() == cursor_.month() ? 6 : 5;
}

QVariantList CalendarBaseController::allDayOn(const QString& day) const {
  QVariantList list;
  for (const CalendarEntry& entry : entriesOn(fromKey(day)))
    if (entry->isAllDay()) list << entryMap(entry);
  return list;
}

// Works in two steps: layOutDay() places the day's timed entries relative to each other, then
// placedRect() turns each place into a rectangle for the given width and hour height. All-day
// entries are left out, as allDayOn() returns those.
QVariantList CalendarBaseController::timedLayout(const QString& day, double width,
                                                 double hourHeight, double minHeight,
                                                 double sideInset) const {
  CalendarEntries timed;
  for (const CalendarEntry& entry : entriesOn(fromKey(day)))
    if (!entry->isAllDay()) timed << entry;
  const TimeGridMetrics metrics{hourHeight, minHeight, 15, sideInset, 2};
  QVariantList list;
  for (const PlacedEntry& placed : layOutDay(timed)) {
    QVariantMap map = entryMap(placed.entry);
    const QRectF r = placedRect(placed, width, metrics);
    map.insert({{"x", r.x()}, {"y", r.y()}, {"w", r.width()}, {"h", r.height()}});
    list << map;
  }
  return list;
}

QString CalendarBaseController::formatDay(const QString& day, const QString& pattern) const {
  return formatDatePattern(dayOf(fromKey(day)), pattern);
}

// Flattens an entry for QML. A missing end, response or location becomes an empty string, so the
// view needs no null checks. The entry itself must not be null, which is why selectedMap() tests
// it first.
QVariantMap CalendarBaseController::entryMap(const CalendarEntry& entry) {
  const auto hm = [](const QDateTime& t) { return t.toString(QStringLiteral("HH:mm")); };
  return QVariantMap{
      {"id", entry->id},
      {"title", entry->title},
      {"day", key(entry->startsAt.date())},
      {"start", hm(entry->startsAt)},
      {"end", entry->endsAt ? hm(*entry->endsAt) : QString()},
      {"allDay", entry->isAllDay()},
      {"color", entry->color()},
      {"soft", entry->soft()},
      {"onColor", entry->onColor()},
      {"source", int(entry->source)},
      {"sourceLabelKey", calendarSourceLabelKey(entry->source)},
      {"needsReply", entry->needsReply},
      {"canRespond", entry->canRespond},
      {"response", entry->response ? calendarRsvpValue(*entry->response) : QString()},
      {"isOrganizer", entry->isOrganizer},
      {"canJoin", entry->canJoin},
      {"canceled", entry->isCanceled},
      {"guestsCount", entry->guestsCount},
      {"location", entry->location.value_or(QString())},
      {"reminderMinutes", entry->reminderMinutes},
  };
}

#include "moc_calendar_base_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
