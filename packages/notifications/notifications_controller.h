#pragma once
// The notifications page's state: the member's notifications from the notifications service, a
// page at a time, made into rows; whether the first page is loading and whether the last request
// failed; the read marks of this device (a reload starts again from the service's own) and the
// unread counts per application.
#include "notifications/notification_rows.h"
#include "ui_kit/controllers/base/base_getx_controller.h"

#include <QtQml/qqmlparserstatus.h>
#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QSet>
#include <QVariantList>
#include <functional>
#include <memory>

class NotificationsController : public BaseGetXController {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the notifications page")
  // Bumped by every change of the rows, the marks or the flags; bindings read it to refresh.
  Q_PROPERTY(int revision READ revision NOTIFY changed)
  Q_PROPERTY(bool loading READ loading NOTIFY changed)
  Q_PROPERTY(bool failed READ failed NOTIFY changed)
  Q_PROPERTY(bool holdsRows READ holdsRows NOTIFY changed)
  Q_PROPERTY(bool hasMore READ hasMore NOTIFY changed)

public:
  // Who is asking: the member's single-sign-on identifier, none without a member.
  using MemberLookup = std::function<std::optional<QString>()>;

  explicit NotificationsController(QObject* parent = nullptr);
  // Tests name their own member; the default asks the signed-in member's controller.
  void setMemberLookup(MemberLookup lookup) { member_ = std::move(lookup); }
  // The member of every controller made from now on (the page makes its own); an empty lookup
  // puts the signed-in member back.
  static void setPageMemberLookup(MemberLookup lookup);

  // Reloads the first page and replaces every row; ignored while a first page loads.
  QCoro::Task<void> load();
  // The next page, added after the rows held: true when another page exists after it, false when
  // there is none (nothing is asked), none when the request failed or was not made.
  QCoro::Task<std::optional<bool>> loadMore();

  const QList<NotificationViewItem>& items() const { return items_; }
  QList<NotificationViewItem> itemsFor(std::optional<NotificationApp> app) const;
  bool isUnread(const NotificationViewItem& item) const;
  int unreadCount(std::optional<NotificationApp> app = std::nullopt) const;
  void markAsRead(const NotificationViewItem& item);
  const QSet<QString>& expandedCallIds() const { return expandedCallIds_; }
  std::optional<qint64> nextPage() const { return nextPage_; }

  int revision() const { return revision_; }
  bool loading() const { return loading_; }
  bool failed() const { return failed_; }
  bool holdsRows() const { return !items_.isEmpty(); }
  bool hasMore() const { return nextPage_.has_value(); }

  // For QML, an application is its position in NotificationApp, and -1 stands for all of them.
  // The rows of a tab, grouped by day in the order today, yesterday, this week, earlier.
  Q_INVOKABLE QVariantList rowsFor(int app) const;
  Q_INVOKABLE int unreadCountFor(int app) const;
  Q_INVOKABLE void reload();
  // Answers with `moreLoaded("succeeded" | "noMore" | "failed")`.
  Q_INVOKABLE void requestMore();
  Q_INVOKABLE void markAsRead(const QString& id);
  Q_INVOKABLE void markAllAsRead();
  Q_INVOKABLE void toggleCalls(const QString& id);
  Q_INVOKABLE QString appLabel(int app) const;

  // The notification settings sheet, from the header's settings and mute buttons.
  Q_INVOKABLE void openSettings() const;
  // The ordinary snack bar "coming_soon": follow-up buttons lead nowhere yet.
  Q_INVOKABLE void showComingSoon() const;

signals:
  void changed();
  void moreLoaded(const QString& state);

protected:
  void onInit() override;

private:
  QCoro::Task<std::optional<NotificationsPageEntity>> fetch(qint64 page);
  QList<NotificationViewItem> viewItems(const QList<NotificationEntity>& entities) const;
  void touch();

  MemberLookup member_;
  QList<NotificationViewItem> items_;
  bool loading_ = false;
  bool loadingMore_ = false;
  bool failed_ = false;
  std::optional<qint64> nextPage_;
  QSet<QString> readIds_;
  QSet<QString> expandedCallIds_;
  // Counts the reloads that replaced the rows: a next page asked for before one belongs to rows
  // that are gone.
  quint64 generation_ = 0;
  int revision_ = 0;
};

// The page's hold on its controller: a new controller under a fresh tag each time the page opens
// (which loads the first page), released with the page.
class NotificationsPageState : public QObject, public QQmlParserStatus {
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)
  Q_PROPERTY(NotificationsController* controller READ controller CONSTANT)

public:
  explicit NotificationsPageState(QObject* parent = nullptr);
  ~NotificationsPageState() override;
  NotificationsController* controller() const { return controller_.get(); }
  void classBegin() override {}
  void componentComplete() override;

private:
  std::shared_ptr<NotificationsController> controller_;
  QString tag_;
};
