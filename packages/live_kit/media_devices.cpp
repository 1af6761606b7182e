/*
 * Fetches the host's device list on request and, after each change the host reports, fetches it
 * again and emits the result.
 */
#include "live_kit/media_devices.h"

#include "common/detached_task.h"
#include "common/logger.h"

#include <QPointer>

namespace live_kit {

MediaDevices& MediaDevices::instance() {
  // Nothing here deletes this object, so the `this` held by the device-change handler stays valid.
  static auto* devices = new MediaDevices;
  return *devices;
}

MediaDevices::MediaDevices() {
  MediaDeviceNative::instance().ondevicechange = [this] {
    detachLogged(relist(), "listing devices after a change");
  };
}

QCoro::Task<BridgeResult<QList<MediaDeviceInfo>>> MediaDevices::enumerate() {
  return MediaDeviceNative::enumerateDevices();
}

QCoro::Task<void> MediaDevices::relist() {
  QPointer<MediaDevices> self(this);
  const auto devices = co_await enumerate();
  if (!self) co_return;
  // A failed listing is logged and emits nothing.
  if (!devices) {
    consoleLog(QStringLiteral("LiveKit: ") + devices.error());
    co_return;
  }
  emit deviceChanged(*devices);
}

}  // namespace live_kit

#include "moc_media_devices.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
