#pragma once
// The activity feed's state: its entries, the filter tab, the unread-only switch, the selected
// entry and the read marks made on this device (lost when the controller closes). The number of
// unread entries is published process-wide (ActivityUnread) for the desktop shell's rail.
#include "notifications/activity_items.h"
#include "notifications_domain/unread/activity_unread.h"
#include "ui_kit/controllers/base/base_getx_controller.h"

#include <QtQml/qqmlparserstatus.h>
#include <QtQml/qqmlregistration.h>
#include <QSet>
#include <QVariantList>
#include <QVariantMap>
#include <memory>

class ActivityController : public BaseGetXController {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the activity page")
  Q_PROPERTY(int filter READ filterIndex WRITE setFilterIndex NOTIFY changed)
  Q_PROPERTY(bool unreadOnly READ unreadOnly WRITE setUnreadOnly NOTIFY changed)
  Q_PROPERTY(QString selectedId READ selectedId NOTIFY changed)
  Q_PROPERTY(int revision READ revision NOTIFY changed)

public:
  explicit ActivityController(QObject* parent = nullptr);

  static int unreadTotal() { return ActivityUnread::instance().total(); }

  const QList<ActivityViewItem>& items() const { return items_; }
  ActivityFilter filter() const { return filter_; }
  void setFilter(ActivityFilter filter);
  bool unreadOnly() const { return unreadOnly_; }
  void setUnreadOnly(bool on);
  QString selectedId() const { return selectedId_.value_or(QString()); }

  QList<ActivityViewItem> visible() const;
  std::optional<ActivityViewItem> selected() const;
  bool isUnread(const ActivityViewItem& item) const;
  int unreadCount(ActivityFilter filter = ActivityFilter::all) const;
  void select(const ActivityViewItem& item);
  void toggleRead(const ActivityViewItem& item);

  int filterIndex() const { return int(filter_); }
  void setFilterIndex(int filter);
  int revision() const { return revision_; }

  // For QML: the visible entries as rows, the selected entry in full (an empty map for none).
  Q_INVOKABLE QVariantList visibleRows() const;
  Q_INVOKABLE QVariantMap selectedEntry() const;
  Q_INVOKABLE int unreadCountFor(int filter) const;
  Q_INVOKABLE void select(const QString& id);
  Q_INVOKABLE void toggleRead(const QString& id);
  Q_INVOKABLE void markAllAsRead();

  // The notification settings sheet, from the header's settings and mute buttons.
  Q_INVOKABLE void openSettings() const;
  // The notifications list, pushed over the shell.
  Q_INVOKABLE void openNotifications() const;
  // The ordinary snack bar "coming_soon": follow-up buttons lead nowhere yet.
  Q_INVOKABLE void showComingSoon() const;

signals:
  void changed();

protected:
  void onInit() override;

private:
  const ActivityViewItem* find(const QString& id) const;
  void markRead(const QString& id);
  // Every change of the entries or the marks lands here: the rows redraw and the total follows.
  void marksChanged();
  QVariantMap rowOf(const ActivityViewItem& item) const;

  QList<ActivityViewItem> items_;
  ActivityFilter filter_ = ActivityFilter::all;
  bool unreadOnly_ = false;
  std::optional<QString> selectedId_;
  QSet<QString> readIds_;
  QSet<QString> unreadIds_;
  int revision_ = 0;
};

// The activity page's hold on its controller, made with the page and released with it.
class ActivityPageState : public QObject, public QQmlParserStatus {
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)
  Q_PROPERTY(ActivityController* controller READ controller CONSTANT)

public:
  explicit ActivityPageState(QObject* parent = nullptr);
  ~ActivityPageState() override;
  ActivityController* controller() const { return controller_.get(); }
  void classBegin() override {}
  void componentComplete() override;

private:
  std::shared_ptr<ActivityController> controller_;
  QString tag_;
};
