#pragma once
#include "common/parser.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <optional>

class DateFormatUtils {
public:
  // The reminder's date as "yyyy-MM-dd" in the system locale; the empty text when missing.
  static QString formatReminderDateTime(const std::optional<QDateTime>& date,
                                        const QLocale& locale = systemDateLocale());
};
