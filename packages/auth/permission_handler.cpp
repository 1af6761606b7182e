/*
 * Registers for push, reads the permission, and either starts push at once or shows a popup whose
 * confirmation decides the next step. Each step is a replaceable function in one process-wide set
 * of services, created on first use. The defaults answer "granted", so the popup appears only once
 * a different status function is installed.
 */
#include "auth/permission_handler.h"

#include "ui_kit/routing/app_popup.h"
#include "ui_kit/theme/theme.h"

#include <optional>

namespace {
// Cannot be closed by a tap beside it; confirming closes it and then runs `onConfirm`.
QCoro::Task<void> showEnablePushPopup(std::function<void()> onConfirm) {
  ui_kit::ActionPopupOptions options;
  options.isDismissible = false;
  // A ringing bell over the question, and the confirm button in the dark accent green.
  options.iconAnimation = QUrl(QStringLiteral("qrc:/Tarvo/Auth/enable_push.json"));
  options.confirmButtonColor = Theme::instance().accentDeep();
  options.onConfirmSync = std::move(onConfirm);
  auto asking = ui_kit::AppPopup::showActionPopup(
      QStringLiteral("enable_push_description"), QStringLiteral("enable_push"), std::move(options));
  co_await std::move(asking);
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
  // The confirm callback is synchronous and cannot await, so the system's question is started
  // there, kept here and awaited after the popup has closed.
  std::optional<QCoro::Task<void>> pending;
  // Capturing by reference works because this coroutine, which owns the locals, stays suspended
  // until the popup completes.
  co_await s.actionPopup([&] {
    if (s.initPushNotifications) s.initPushNotifications();
    // Only a plain denial can be asked again; a permanent one leads to the settings.
    if (status == NotificationPermission::denied) {
      if (s.askPushNotifications) pending.emplace(s.askPushNotifications());
    } else if (s.openSettings) {
      s.openSettings();
    }
  });
  if (pending) co_await std::move(*pending);
}
