#pragma once
// When a custom status clears, and the expiry each choice gives for a save made at `now` (local
// time). The end of the week is counted in calendar days, so a clock change in between never
// moves it off 23:59:59.
#include <QDateTime>
#include <QString>
#include <optional>

enum class StatusClearAfter { never, thirtyMinutes, oneHour, fourHours, today, thisWeek };

QString labelKey(StatusClearAfter choice);
std::optional<QDateTime> statusExpiresAt(StatusClearAfter choice,
                                         const QDateTime& now = QDateTime::currentDateTime());
