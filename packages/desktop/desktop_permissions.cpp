/*
 * Keeps the one installed permission platform and supplies the desktop's answers. A question about
 * notifications is passed to the notification service; the rest are answered at once.
 */
#include "desktop/desktop_permissions.h"

#include "desktop/desktop_notifications.h"

namespace {
std::unique_ptr<PermissionHandlerPlatform>& installed() {
  static std::unique_ptr<PermissionHandlerPlatform> platform;
  return platform;
}
}  // namespace

PermissionHandlerPlatform* PermissionHandlerPlatform::instance() { return installed().get(); }

void PermissionHandlerPlatform::setInstance(std::unique_ptr<PermissionHandlerPlatform> platform) {
  // The platform installed before is destroyed here, so pointers obtained earlier from instance()
  // must not be used afterwards.
  installed() = std::move(platform);
}

void DesktopPermissionHandler::registerWith() {
  setInstance(std::make_unique<DesktopPermissionHandler>());
}

QCoro::Task<PermissionStatus> DesktopPermissionHandler::checkPermissionStatus(
    Permission permission) {
  if (permission != Permission::notification) co_return PermissionStatus::granted;
  const bool allowed = co_await DesktopNotifications::isAllowed();
  // Notifications also read as denied when the service cannot be reached.
  co_return allowed ? PermissionStatus::granted : PermissionStatus::permanentlyDenied;
}

QCoro::Task<QHash<Permission, PermissionStatus>> DesktopPermissionHandler::requestPermissions(
    QList<Permission> permissions) {
  QHash<Permission, PermissionStatus> result;
  // Asked one after another; a permission listed twice is checked twice and keeps the later
  // status.
  for (Permission p : permissions) result.insert(p, co_await checkPermissionStatus(p));
  co_return result;
}

QCoro::Task<bool> DesktopPermissionHandler::openAppSettings() {
  // Linux desktops name no common address for an application's privacy settings.
  co_return false;
}
