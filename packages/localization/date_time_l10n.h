#pragma once
#include "common/parser.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <optional>

// "today, 14:07", "yesterday, 09:30", "4 Mar, 14:07" or "4 Mar 2023, 14:07": the day in words
// (translated, lower case) or as a short date, then the 24-hour time, in the system locale.
QString formatDayAndTime(const QDateTime& date, const std::optional<QDateTime>& now = std::nullopt,
                         const QLocale& locale = systemDateLocale());
