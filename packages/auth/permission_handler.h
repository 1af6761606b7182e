#pragma once
// After the main page opens: register for push, check the notification permission and, when it
// is missing, ask the member in a popup. This platform's desktop notifications need no
// permission, so the usual answer is "granted" and nothing is shown.
#include <qcoro/qcorotask.h>
#include <functional>
#include <memory>

enum class NotificationPermission { granted, denied, permanentlyDenied };

struct NotificationServices {
  std::function<void()> requestToken;  // push token (none on this platform)
  std::function<NotificationPermission()> status;
  std::function<void()> initPushNotifications;
  std::function<QCoro::Task<void>()> askPushNotifications;  // the system's own question
  std::function<void()> openSettings;
  // The action popup ("enable_push" / "enable_push_description", "cancel" / "confirm"): runs
  // `onConfirm` when confirmed and completes when it has closed.
  std::function<QCoro::Task<void>(std::function<void()> onConfirm)> actionPopup;
  static NotificationServices& current();
};

QCoro::Task<void> requestNotificationPermission();
