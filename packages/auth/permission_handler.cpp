#include "auth/permission_handler.h"

#include "desktop/app_router.h"

#include <optional>

namespace {
QCoro::Task<void> showEnablePushPopup(std::function<void()> onConfirm) {
  QVariantMap properties;
  properties.insert(QStringLiteral("title"), QStringLiteral("enable_push"));
  properties.insert(QStringLiteral("description"), QStringLiteral("enable_push_description"));
  const QVariant answer = co_await AppRouter::showSheet(
      QStringLiteral("qrc:/Tarvo/UiKit/ActionPopup.qml"), properties, false);
  if (answer.toBool() && onConfirm) onConfirm();
}
}  // namespace

NotificationServices& NotificationServices::current() {
  static NotificationServices services = [] {
    NotificationServices s;
    s.requestToken = [] {};
    s.status = [] { return NotificationPermission::granted; };
    s.initPushNotifications = [] {};
    s.askPushNotifications = []() -> QCoro::Task<void> { co_return; };
    s.openSettings = [] {};
    s.actionPopup = showEnablePushPopup;
    return s;
  }();
  return services;
}

QCoro::Task<void> requestNotificationPermission() {
  auto& s = NotificationServices::current();
  if (s.requestToken) s.requestToken();
  const NotificationPermission status = s.status ? s.status() : NotificationPermission::granted;
  if (status == NotificationPermission::granted) {
    if (s.initPushNotifications) s.initPushNotifications();
    co_return;
  }
  std::optional<QCoro::Task<void>> pending;
  co_await s.actionPopup([&] {
    if (s.initPushNotifications) s.initPushNotifications();
    if (status == NotificationPermission::denied) {
      if (s.askPushNotifications) pending.emplace(s.askPushNotifications());
    } else if (s.openSettings) {
      s.openSettings();
    }
  });
  if (pending) co_await std::move(*pending);
}
