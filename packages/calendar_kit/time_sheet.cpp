/*
 * Holds the hour and a minute position counted in steps, rounds a starting time onto those
 * positions and hands the choice back as a map. pick() awaits the sheet and reads that map with
 * fromResult(), which TimeDialog::pick uses too.
 */
#include "calendar_kit/time_sheet.h"

#include "desktop/app_router.h"

#include <QVariantMap>
#include <cmath>

TimeWheelsStart TimeSheetModel::startOf(const QTime& initial, int step) {
  const int count = 60 / step;
  // 23:58 with step 5 gives 11.6, rounded to 12: 12 / 12 carries one hour, 24 % 24 is hour 0, and
  // 12 % 12 is minute position 0.
  const int startIndex = int(std::lround(double(initial.minute()) / step));
  return TimeWheelsStart{(initial.hour() + startIndex / count) % 24, startIndex % count};
}

void TimeSheetModel::setInitialHour(int hour) {
  initialHour_ = hour;
  restart();
}

void TimeSheetModel::setInitialMinute(int minute) {
  initialMinute_ = minute;
  restart();
}

// Reached from both initial setters, so a new initial value drops what the wheels had chosen.
void TimeSheetModel::restart() {
  const TimeWheelsStart start = startOf(QTime(initialHour_, initialMinute_), step_);
  hour_ = start.hour;
  minuteIndex_ = start.minuteIndex;
  emit changed();
}

void TimeSheetModel::setHour(int index) {
  hour_ = ((index % 24) + 24) % 24;
  emit changed();
}

void TimeSheetModel::setMinuteIndex(int index) {
  const int count = minuteCount();
  minuteIndex_ = ((index % count) + count) % count;
  emit changed();
}

QVariantMap TimeSheetModel::result() const {
  return QVariantMap{{"hour", hour_}, {"minute", minuteIndex_ * step_}};
}

namespace TimeSheet {

std::optional<QTime> fromResult(const QVariant& result) {
  const QVariantMap map = result.toMap();
  // A result that is no map converts to an empty one and ends here as no choice. A missing minute
  // would read as 0.
  if (!map.contains(QStringLiteral("hour"))) return std::nullopt;
  const QTime time(map.value("hour").toInt(), map.value("minute").toInt());
  return time.isValid() ? std::optional<QTime>(time) : std::nullopt;
}

QCoro::Task<std::optional<QTime>> pick(QTime initial, QString title) {
  const QVariantMap properties{
      {"title", title}, {"initialHour", initial.hour()}, {"initialMinute", initial.minute()}};
  QCoro::Task<QVariant> showing = AppRouter::showSheet(QString::fromLatin1(url), properties, true,
                                                       QColor::fromRgba(0x73101828));
  const QVariant result = co_await std::move(showing);
  co_return fromResult(result);
}

}  // namespace TimeSheet

#include "moc_time_sheet.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
