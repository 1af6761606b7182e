/*
 * Builds the twelve cells of one year and lets the arrows move that year without touching the
 * month the caller passed, so its mark is there again on return. pick shows the sheet with a month
 * as ISO text and reads the chosen one back the same way.
 */
#include "calendar_kit/month_picker_sheet.h"

#include "calendar_kit/calendar_dates.h"
#include "common/time/clock.h"
#include "desktop/app_router.h"
#include "localization/cldr_date_format.h"

#include <QVariantMap>

void MonthPickerModel::setMonth(const QString& month) {
  // Text that is no ISO date leaves an invalid QDate, whose year is 0.
  month_ = QDate::fromString(month, Qt::ISODate);
  year_ = month_.year();
  emit changed();
}

QVariantList MonthPickerModel::cells() const {
  const QDate now = Clock::current().now().date();
  QVariantList list;
  for (int m = 1; m <= 12; ++m) {
    const QDate first(year_, m, 1);
    // With March 2025 passed in, stepping to 2026 marks no month as selected.
    const bool selected = month_.year() == year_ && month_.month() == m;
    // The selected mark wins over the current one, so a cell never carries both.
    list << QVariantMap{{"label", calendar_dates::capitalized(formatDatePattern(
                                      calendar_dates::dayOf(first), QStringLiteral("LLLL")))},
                        {"key", first.toString(Qt::ISODate)},
                        {"selected", selected},
                        {"current", !selected && now.year() == year_ && now.month() == m}};
  }
  return list;
}

void MonthPickerModel::stepYear(int n) {
  year_ += n;
  emit changed();
}

namespace CalendarMonthPickerSheet {

QCoro::Task<std::optional<QDate>> pick(QDate month) {
  QCoro::Task<QVariant> showing = AppRouter::showSheet(
      QString::fromLatin1(url), QVariantMap{{"month", month.toString(Qt::ISODate)}});
  const QVariant result = co_await std::move(showing);
  // A result without text parses to an invalid date and comes out as none.
  const QDate chosen = QDate::fromString(result.toString(), Qt::ISODate);
  co_return chosen.isValid() ? std::optional<QDate>(chosen) : std::nullopt;
}

}  // namespace CalendarMonthPickerSheet

#include "moc_month_picker_sheet.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
