/*
 * Turns an optional date into numeric text through QLocale, dropping its time of day.
 */
#include "localization/date_format_utils.h"

QString DateFormatUtils::formatReminderDateTime(const std::optional<QDateTime>& date,
                                                const QLocale& locale) {
  if (!date) return {};
  return locale.toString(*date, QStringLiteral("yyyy-MM-dd"));
}
