#pragma once
// One notification of the service made into a row of the notifications list: the application it
// belongs to, what kind of news it is, the day it falls under, a title that is never empty, the
// body cleaned of markup with its first "old → new" change taken out, a short time and what the
// row's button leads to.
#include "notifications_domain/entities/notification_entities.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QString>
#include <optional>

enum class NotificationApp { chat, crm, tms, hrm };
enum class NotificationKind { mention, call, move, won, info };
enum class NotificationAction { reply, callBack, openTask, openOpportunity, openLead, open };
enum class NotificationPeriod { today, yesterday, thisWeek, earlier };

struct NotificationViewItem {
  QString id;
  std::optional<NotificationApp> app;
  NotificationKind kind = NotificationKind::info;
  NotificationPeriod period = NotificationPeriod::earlier;
  QString subject;
  QString body;
  QString time;
  std::optional<NotificationAction> action;
  std::optional<QString> oldValue;
  std::optional<QString> newValue;
  bool unread = false;
};

struct ParsedBody {
  QString text;
  std::optional<QString> oldValue;
  std::optional<QString> newValue;
};

// "CRM" (not translated), "TMS", "HRM", or the translated "chat".
QString notificationAppLabel(NotificationApp app);
// The translation key of the row button's label.
QString notificationActionKey(NotificationAction action);

// One bullet line "• Field: old → new", shared by every list; built once.
const QRegularExpression& notificationChangePattern();

std::optional<NotificationApp> notificationAppOf(const QString& category);
NotificationKind notificationKindOf(const QString& category, bool hasChange);
QString notificationTitleOf(const QString& category);
// Calendar days from the local date of `time` to the local date of `now`; future times give a
// negative count.
std::optional<qint64> notificationDaysAgo(const std::optional<QDateTime>& time,
                                          const QDateTime& now);
NotificationPeriod notificationPeriodOf(const std::optional<QDateTime>& time, const QDateTime& now);
// Today, yesterday and the future "HH:mm"; within the week "EEE HH:mm"; older "d MMM", with the
// year ("d MMM y") when it is not this year. Empty without a time. `language` as for
// formatDatePattern (the interface language when empty).
QString notificationTimeOf(const std::optional<QDateTime>& time, const QDateTime& now,
                           const QString& language = {});
std::optional<NotificationAction> notificationActionOf(const std::optional<QString>& address);
ParsedBody parseNotificationBody(const QString& body);

NotificationViewItem notificationViewItem(const NotificationEntity& entity, const QDateTime& now,
                                          const QString& language = {});
