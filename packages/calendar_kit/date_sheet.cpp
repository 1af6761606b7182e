/*
 * Keeps the state of a month grid and turns it into plain maps and texts that QML can draw. The
 * setters, taps in range mode, month steps and presets change that state and then emit the one
 * changed signal, on which the view reads cells, title and summary again. Days travel to QML and
 * back as ISO text, with empty text for an absent day. The two openers pack their arguments into a
 * property map, wait for the sheet to close and decode its answer with fromResult.
 */
#include "calendar_kit/date_sheet.h"

#include "calendar_kit/calendar_dates.h"
#include "common/time/clock.h"
#include "desktop/app_router.h"
#include "localization/cldr_date_format.h"

#include <QLocale>

using namespace calendar_dates;

namespace {
// Empty or malformed text becomes an absent day, so setting a limit to "" removes it.
std::optional<QDate> parsedDay(const QString& day) {
  const QDate d = QDate::fromString(day, Qt::ISODate);
  return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}
QString keyOf(const std::optional<QDate>& d) { return d ? d->toString(Qt::ISODate) : QString(); }
}  // namespace

DateSheetModel::DateSheetModel(QObject* parent) : QObject(parent) {
  // Without an initial day the grid opens on the current month; month_ holds the first of a month
  // throughout, which the offset sums rely on.
  month_ = firstOfMonth(today());
}

QDate DateSheetModel::today() { return Clock::current().now().date(); }

void DateSheetModel::setRangeMode(bool range) {
  rangeMode_ = range;
  emit changed();
}

void DateSheetModel::setInitialFrom(const QString& day) {
  // Setting the initial day does not raise monthSet_, so a later initial day can still move the
  // grid, but not once a step or a preset has chosen the month.
  from_ = parsedDay(day);
  // The month shown is that of the first day, else the current one.
  if (from_ && !monthSet_) month_ = firstOfMonth(*from_);
  emit changed();
}

void DateSheetModel::setInitialTo(const QString& day) {
  to_ = parsedDay(day);
  emit changed();
}

void DateSheetModel::setFirstDay(const QString& day) {
  firstDay_ = parsedDay(day);
  emit changed();
}

void DateSheetModel::setLastDay(const QString& day) {
  lastDay_ = parsedDay(day);
  emit changed();
}

QString DateSheetModel::monthTitle() const {
  // With today in 2025, March 2025 is titled by its month alone while March 2024 also carries its
  // year.
  const QString pattern =
      month_.year() == today().year() ? QStringLiteral("LLLL") : QStringLiteral("LLLL y");
  return capitalized(formatDatePattern(dayOf(month_), pattern));
}

QStringList DateSheetModel::weekdayLabels() const {
  QStringList labels;
  // 1 January 2024 was a Monday, so adding 0 to 6 days names Monday to Sunday in grid order.
  for (int i = 0; i < 7; ++i)
    labels << formatDatePattern(dayOf(QDate(2024, 1, 1).addDays(i)), QStringLiteral("EEEEE"));
  return labels;
}

// Rounds leading blanks plus days up to whole weeks. March 2025 starts on a Saturday: offset 5, 31
// days, (5 + 31 + 6) / 7 = 6 rows. February 2021 starts on a Monday: (0 + 28 + 6) / 7 = 4 rows.
int DateSheetModel::rowCount() const {
  const int offset = month_.dayOfWeek() - 1;
  const int n = daysInMonth(month_.year(), month_.month());
  return (offset + n + 6) / 7;
}

QVariantList DateSheetModel::cells() const {
  const int offset = month_.dayOfWeek() - 1;
  const int n = daysInMonth(month_.year(), month_.month());
  const QDate now = today();
  QVariantList list;
  for (int i = 0; i < rowCount() * 7; ++i) {
    // In March 2025 (offset 5) index 0 gives -4, a blank, and index 5 gives day 1.
    const int d = i - offset + 1;
    if (d < 1 || d > n) {
      list << QVariantMap{{"blank", true}};
      continue;
    }
    const QDate day(month_.year(), month_.month(), d);
    const bool isFrom = from_ && *from_ == day;
    const bool isTo = to_ && *to_ == day;
    // While the last day is still open, the first day counts as both ends, so nothing is drawn
    // towards a missing end.
    const bool isEnd = isTo || (isFrom && !to_);
    const bool inRange = from_ && to_ && day >= *from_ && day <= *to_;
    // A range of one day has no band, only its selected mark.
    const bool band = inRange && !(isFrom && isEnd);
    // The band joins neighbouring cells by halves: for 10 to 12 March the 10th has only the right
    // half, the 11th both, the 12th only the left. Rounding falls where a row or the month begins
    // or ends, since the band cannot continue there.
    list << QVariantMap{{"blank", false},
                        {"day", d},
                        {"key", day.toString(Qt::ISODate)},
                        {"selected", isFrom || isTo},
                        {"inRange", inRange},
                        {"today", day == now},
                        {"pickable", isPickable(day)},
                        {"bandLeft", band && !isFrom},
                        {"bandRight", band && !isEnd},
                        {"roundLeft", day.dayOfWeek() == 1 || d == 1},
                        {"roundRight", day.dayOfWeek() == 7 || d == n}};
  }
  return list;
}

// Day and month numbers may run below 1 because rolled carries them over. On 3 March 2025 "Last 7
// days" asks for day -3, which is 25 February, making seven days with today included. In January
// "Last month" asks for month 0, December of the year before, and day 0 is the last day of the
// previous month.
QList<DatePreset> DateSheetModel::presets(const QDate& t) {
  const int y = t.year(), m = t.month(), d = t.day();
  return {
      {QStringLiteral("Today"), t, t},
      {QStringLiteral("Yesterday"), rolled(y, m, d - 1), rolled(y, m, d - 1)},
      {QStringLiteral("Last 7 days"), rolled(y, m, d - 6), t},
      {QStringLiteral("Last 30 days"), rolled(y, m, d - 29), t},
      {QStringLiteral("This month"), rolled(y, m, 1), t},
      {QStringLiteral("Last month"), rolled(y, m - 1, 1), rolled(y, m, 0)},
      {QStringLiteral("This year"), rolled(y, 1, 1), t},
  };
}

QVariantList DateSheetModel::presetLabels() const {
  QVariantList labels;
  // The position of a label here is the index applyPreset expects, so both must read the same list
  // in the same order.
  for (const DatePreset& p : presets(today())) labels << p.label;
  return labels;
}

QString DateSheetModel::summary() const {
  const QString language = QLocale().name();
  const auto text = [&](const QDate& d) {
    return formatDatePattern(dayOf(d), QStringLiteral("d MMM y"), language);
  };
  if (!from_) return QStringLiteral("Pick the first day");
  if (!to_) return text(*from_) + QStringLiteral(" → pick the last day");
  if (*from_ == *to_) return text(*from_);
  return text(*from_) + QStringLiteral(" – ") + text(*to_);
}

// In range mode a tap closes an open range or starts a new one. With only 10 March chosen, tapping
// the 14th ends the range there, tapping the 10th again makes a one-day range, and tapping the 8th
// starts over from the 8th. Once both ends are set, the next tap starts over too.
std::optional<DateRange> DateSheetModel::tap(const QDate& day) {
  if (!isPickable(day)) return std::nullopt;
  if (!rangeMode_) return DateRange{day, day};
  if (from_ && !to_ && day >= *from_) {
    to_ = day;
  } else {
    from_ = day;
    to_.reset();
  }
  emit changed();
  return std::nullopt;
}

QVariantMap DateSheetModel::tapKey(const QString& day) {
  const auto parsed = parsedDay(day);
  // Unreadable text answers with the same empty map as a tap that leaves the sheet open.
  if (!parsed) return {};
  const auto result = tap(*parsed);
  return result ? toMap(*result) : QVariantMap();
}

void DateSheetModel::step(int months) {
  // Stepping back from January 2025 asks for month 0, which rolled turns into December 2024.
  month_ = rolled(month_.year(), month_.month() + months, 1);
  monthSet_ = true;
  emit changed();
}

void DateSheetModel::applyPreset(int index) {
  const auto list = presets(today());
  if (index < 0 || index >= list.size()) return;
  from_ = list.at(index).from;
  to_ = list.at(index).to;
  // The grid turns to the end of the range, so "Last 30 days" taken on 12 March shows March, not
  // February.
  month_ = firstOfMonth(*to_);
  monthSet_ = true;
  emit changed();
}

QVariantMap DateSheetModel::toMap(const DateRange& range) {
  // Both keys are written even for absent days; this is what sets "clear" apart from a dismissed
  // sheet.
  return QVariantMap{{"from", keyOf(range.from)}, {"to", keyOf(range.to)}};
}

std::optional<DateRange> DateSheetModel::fromResult(const QVariant& result) {
  const QVariantMap map = result.toMap();
  // The key's presence decides, not its value: a result that is no map converts to an empty one
  // and means dismissed, while an empty "from" gives a range without days.
  if (!map.contains(QStringLiteral("from"))) return std::nullopt;
  return DateRange{parsedDay(map.value("from").toString()), parsedDay(map.value("to").toString())};
}

namespace DateSheet {

namespace {
// fromRgba keeps the alpha part, which the plain QRgb constructor of QColor ignores.
const QColor kBarrier = QColor::fromRgba(0x73101828);

QCoro::Task<std::optional<DateRange>> open(QVariantMap properties) {
  const QString sheet = QString::fromLatin1(url);
  QCoro::Task<QVariant> showing = AppRouter::showSheet(sheet, properties, true, kBarrier);
  const QVariant result = co_await std::move(showing);
  co_return DateSheetModel::fromResult(result);
}
}  // namespace

QCoro::Task<std::optional<DateRange>> pickDay(std::optional<QDate> day, QString title,
                                              std::optional<QDate> firstDay, bool clearable,
                                              std::optional<QDate> lastDay) {
  // The day is given as both ends, so the grid marks it as a finished one-day range.
  return open(QVariantMap{{"title", title},
                          {"rangeMode", false},
                          {"initialFrom", keyOf(day)},
                          {"initialTo", keyOf(day)},
                          {"firstDay", keyOf(firstDay)},
                          {"lastDay", keyOf(lastDay)},
                          {"clearable", clearable}});
}

QCoro::Task<std::optional<DateRange>> pickRange(std::optional<QDate> from, std::optional<QDate> to,
                                                std::optional<QDate> firstDay,
                                                std::optional<QDate> lastDay) {
  return open(QVariantMap{{"title", QStringLiteral("Created At")},
                          {"rangeMode", true},
                          {"initialFrom", keyOf(from)},
                          {"initialTo", keyOf(to)},
                          {"firstDay", keyOf(firstDay)},
                          {"lastDay", keyOf(lastDay)},
                          {"clearable", true}});
}

}  // namespace DateSheet

#include "moc_date_sheet.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
