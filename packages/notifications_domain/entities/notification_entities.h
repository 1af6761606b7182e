#pragma once
// The notification feed, the notification templates and the disabled categories.
#include "common/value_type.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct NotificationEntity {
  qint64 id = 0;
  std::optional<QDateTime> sentAt;  // local time
  bool isRead = false;
  bool isSeen = false;
  QString category;
  QString subject;
  QString body;
  std::optional<QString> redirectUrl;
  TARVO_VALUE(NotificationEntity, id, sentAt, isRead, isSeen, category, subject, body, redirectUrl)
};

struct NotificationsPageEntity {
  qint64 count = 0;
  std::optional<qint64> nextPage;
  QList<NotificationEntity> items;
  TARVO_VALUE(NotificationsPageEntity, count, nextPage, items)
};

struct NotificationTemplateEntity {
  qint64 id = 0;
  QString name;
  QString description;
  QString category;
  bool enabled = true;
  QStringList channelsAvailable;
  TARVO_VALUE(NotificationTemplateEntity, id, name, description, category, enabled,
              channelsAvailable)
};

// Per category, the channels switched off for it, in the order the entries were added. A category
// with no entry or an empty list is switched on.
class DisabledCategories {
public:
  using Entry = std::pair<QString, QStringList>;

  // Replaces the category's channels where it has an entry, else adds one at the end.
  void set(const QString& category, QStringList channels);
  std::optional<QStringList> get(const QString& category) const;
  bool isDisabled(const QString& category) const;
  const QList<Entry>& entries() const { return entries_; }
  bool isEmpty() const { return entries_.isEmpty(); }
  bool operator==(const DisabledCategories&) const = default;
  QString toString() const;

private:
  QList<Entry> entries_;
};
