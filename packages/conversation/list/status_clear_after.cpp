#include "conversation/list/status_clear_after.h"

QString labelKey(StatusClearAfter choice) {
  switch (choice) {
    case StatusClearAfter::never:
      return QStringLiteral("status_dont_clear");
    case StatusClearAfter::thirtyMinutes:
      return QStringLiteral("status_30_minutes");
    case StatusClearAfter::oneHour:
      return QStringLiteral("status_1_hour");
    case StatusClearAfter::fourHours:
      return QStringLiteral("status_4_hours");
    case StatusClearAfter::today:
      return QStringLiteral("status_today");
    case StatusClearAfter::thisWeek:
      return QStringLiteral("status_this_week");
  }
  return {};
}

std::optional<QDateTime> statusExpiresAt(StatusClearAfter choice, const QDateTime& now) {
  const QDateTime local = now.toLocalTime();
  const auto endOf = [](const QDate& day) {
    return QDateTime(day, QTime(23, 59, 59, 0), Qt::LocalTime);
  };
  switch (choice) {
    case StatusClearAfter::never:
      return std::nullopt;
    case StatusClearAfter::thirtyMinutes:
      return local.addSecs(30 * 60);
    case StatusClearAfter::oneHour:
      return local.addSecs(60 * 60);
    case StatusClearAfter::fourHours:
      return local.addSecs(4 * 60 * 60);
    case StatusClearAfter::today:
      return endOf(local.date());
    // Calendar days, not periods of 24 hours: Sunday stays Sunday 23:59:59 across a clock change.
    case StatusClearAfter::thisWeek:
      return endOf(local.date().addDays(7 - local.date().dayOfWeek()));
  }
  return std::nullopt;
}
