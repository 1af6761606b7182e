#pragma once
// The permission service that features ask ("may I post notifications?") and its desktop answer.
// Only the notification permission depends on the desktop; every other permission reads granted.
#include <qcoro/qcorotask.h>
#include <QHash>
#include <QList>
#include <memory>

enum class Permission { notification, microphone, camera, contacts, photos, location };
enum class PermissionStatus {
  denied,
  granted,
  restricted,
  limited,
  permanentlyDenied,
  provisional
};

// The platform side of the permission service.
class PermissionHandlerPlatform {
public:
  virtual ~PermissionHandlerPlatform() = default;
  virtual QCoro::Task<PermissionStatus> checkPermissionStatus(Permission permission) = 0;
  virtual QCoro::Task<QHash<Permission, PermissionStatus>> requestPermissions(
      QList<Permission> permissions) = 0;
  virtual QCoro::Task<bool> openAppSettings() = 0;

  // The installed platform answer; null until one is registered.
  static PermissionHandlerPlatform* instance();
  static void setInstance(std::unique_ptr<PermissionHandlerPlatform> platform);
};

class DesktopPermissionHandler : public PermissionHandlerPlatform {
public:
  // Installs the desktop answer as the permission service's platform; once, at start-up.
  static void registerWith();

  QCoro::Task<PermissionStatus> checkPermissionStatus(Permission permission) override;
  // No dialog of its own: each permission's current status, in the order asked.
  QCoro::Task<QHash<Permission, PermissionStatus>> requestPermissions(
      QList<Permission> permissions) override;
  // Opens the desktop's privacy settings where the desktop names an address; false otherwise.
  QCoro::Task<bool> openAppSettings() override;
};
