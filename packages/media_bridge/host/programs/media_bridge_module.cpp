// The media bridge as a module the host program loads at the application's first call on the
// bridge's channels, so that a start that makes no call loads none of GStreamer.
#include "media_bridge/host/flutter_webrtc_plugin.h"

extern "C" Q_DECL_EXPORT void tarvoCreateMediaBridge(HostMessenger* messenger, bool fakeDevices,
                                                     const QStringList* localAddresses,
                                                     const QSize* fakeCameraSize,
                                                     int fakeCameraFrameRate) {
  FlutterWebRTCPlugin::registerWithMessenger(
      *messenger, {fakeDevices, *localAddresses, *fakeCameraSize, fakeCameraFrameRate});
}
