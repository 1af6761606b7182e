#pragma once
// The media-room client's device manager: the host's devices, listed again each time the host says
// they changed. Whoever shows devices listens to `deviceChanged` instead of the host's events.
#include "media_bridge/webrtc_native.h"

#include <QList>
#include <QObject>

namespace live_kit {

class MediaDevices : public QObject {
  Q_OBJECT
public:
  static MediaDevices& instance();
  // The devices as the host lists them now.
  static QCoro::Task<BridgeResult<QList<MediaDeviceInfo>>> enumerate();

signals:
  // The whole list after a change (a headset plugged in or out).
  void deviceChanged(const QList<MediaDeviceInfo>& devices);

private:
  MediaDevices();
  QCoro::Task<void> relist();
};

}  // namespace live_kit
