#pragma once
// The popups' fallback where no floating window can be placed: freedesktop notifications with
// actions over D-Bus (org.freedesktop.Notifications). Shows one, closes it, and hears which action
// the member chose or that it was closed.
#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <functional>

class ActionNotifications : public QObject {
  Q_OBJECT
public:
  explicit ActionNotifications(QDBusConnection bus, QObject* parent = nullptr);

  // Shows a notification; `done` gets its identifier, 0 when the service did not answer.
  void notify(const QString& summary, const QString& body, const QStringList& actions,
              const QVariantMap& hints, std::function<void(quint32)> done);
  void close(quint32 id);

signals:
  void actionInvoked(quint32 id, const QString& action);
  // reason 2 is "dismissed by the member".
  void notificationClosed(quint32 id, quint32 reason);

private slots:
  void onActionInvoked(quint32 id, const QString& action);
  void onNotificationClosed(quint32 id, quint32 reason);

private:
  QDBusConnection bus_;
};
