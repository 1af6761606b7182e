/*
 * Keeps one QTime as the whole state of a 12-hour picker: hour wheel, minute wheel and half of the
 * day are read out of it, and each of their setters rebuilds it with the other parts kept. pick()
 * opens the sheet and reads its answer through TimeSheet::fromResult, so result() must keep the
 * "hour" and "minute" keys.
 */
#include "calendar_kit/time_dialog.h"

#include "calendar_kit/time_sheet.h"
#include "desktop/app_router.h"
#include "localization/cldr_date_format.h"

namespace {
// In C++ % takes the sign of the dividend, so -1 with 12 leaves -1; adding 12 makes it 11, and the
// second % brings 12 back to 0.
int wrapped(int index, int count) { return ((index % count) + count) % count; }
}  // namespace

void TimeDialogModel::setInitialHour(int hour) {
  initialHour_ = hour;
  restart();
}

void TimeDialogModel::setInitialMinute(int minute) {
  initialMinute_ = minute;
  restart();
}

void TimeDialogModel::restart() {
  const QTime start(initialHour_, initialMinute_);
  // An invalid QTime answers -1 for its hour and minute, so midnight takes its place.
  chosen_ = start.isValid() ? start : QTime(0, 0);
  emit changed();
}

void TimeDialogModel::setHourIndex(int index) {
  // In the afternoon index 13 wraps to 1 and gives hour 13, index 12 wraps to 0 and gives noon.
  chosen_ = QTime(wrapped(index, 12) + (pm() ? 12 : 0), chosen_.minute());
  emit changed();
}

void TimeDialogModel::setMinute(int index) {
  chosen_ = QTime(chosen_.hour(), wrapped(index, 60));
  emit changed();
}

void TimeDialogModel::setPm(bool pm) {
  chosen_ = QTime(hourIndex() + (pm ? 12 : 0), chosen_.minute());
  emit changed();
}

QString TimeDialogModel::text() const {
  return formatDatePattern(QDateTime(QDate(2000, 1, 1), chosen_), QStringLiteral("h:mm a"));
}

QString TimeDialogModel::halfName(int half) const {
  return formatDatePattern(QDateTime(QDate(2000, 1, 1), QTime(half == 0 ? 0 : 12, 0)),
                           QStringLiteral("a"));
}

QVariantMap TimeDialogModel::result() const {
  return QVariantMap{{"hour", chosen_.hour()}, {"minute", chosen_.minute()}};
}

namespace TimeDialog {

QCoro::Task<std::optional<QTime>> pick(QTime initial) {
  const QVariantMap properties{{"initialHour", initial.hour()},
                               {"initialMinute", initial.minute()}};
  QCoro::Task<QVariant> showing = AppRouter::showSheet(QString::fromLatin1(url), properties);
  const QVariant result = co_await std::move(showing);
  co_return TimeSheet::fromResult(result);
}

}  // namespace TimeDialog

#include "moc_time_dialog.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
