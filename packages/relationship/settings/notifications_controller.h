#pragma once
// The relationship notifications sheet: type filters above the stored notifications of the member,
// grouped by day with today first. The store is followed while the sheet is open.
#include "relationship_domain/entities/member_entities.h"
#include "ui_kit/controllers/base/base_getx_controller.h"

#include <QtQml/qqmlregistration.h>
#include <QVariantList>

namespace networking {

enum class NotificationType { none, addContact, remindContact, sortContact, shareContact };

// The type the service writes for each kind ("" for none).
QString notificationCode(NotificationType type);
// The kind of a service's type text; anything unknown counts as an added contact.
NotificationType notificationTypeOf(const std::optional<QString>& code);

struct NotificationViewItem {
  qint64 id = 0;
  QString title;
  QString body;
  QDateTime dateTime;
  NotificationType type = NotificationType::addContact;
  std::optional<QList<qint64>> contactIds;
};
NotificationViewItem toItem(const NotificationEntity& entity);

struct NotificationListViewItem {
  QString title;  // "today" or the day as "d/M/yyyy"
  QList<NotificationViewItem> notifications;
};
// Newest first; today's under "today" first, then one group per older day.
QList<NotificationListViewItem> assignNotifications(QList<NotificationViewItem> items,
                                                    const QDate& today);

// A reminder notification opens its first contact's relationship sheet.
void remindContact(const std::optional<QList<qint64>>& contactIds);

class NotificationsController : public BaseGetXController {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVariantList filters READ filters NOTIFY rowsChanged)
  Q_PROPERTY(QVariantList groups READ groupRows NOTIFY rowsChanged)
  Q_PROPERTY(bool empty READ empty NOTIFY rowsChanged)
public:
  explicit NotificationsController(QObject* parent = nullptr);
  ~NotificationsController() override;

  QVariantList filters() const;
  QVariantList groupRows() const;
  bool empty() const { return shown_.isEmpty(); }
  const QList<NotificationListViewItem>& shownGroups() const { return shown_; }

  Q_INVOKABLE void initItem();
  // A tap on a filter chip; at least one filter stays selected, and "all" never with a type.
  Q_INVOKABLE void tapFilter(int type);
  Q_INVOKABLE void openNotification(int group, int row);
  // Test hook: the day that counts as today.
  void setToday(std::function<QDate()> today) { today_ = std::move(today); }

signals:
  void rowsChanged();

private:
  void setFilter();
  void onData(const QList<NotificationViewItem>& items);

  QList<bool> selected_;
  QList<NotificationListViewItem> groups_;
  QList<NotificationListViewItem> shown_;
  Subscription subscription_;
  std::function<QDate()> today_;
};

}  // namespace networking
