#pragma once
// The media bridge's channels from the start, its code only from the application's first call on
// them: GStreamer and its libraries cost start-up time and memory that a start without a call does
// not pay. The first message loads the bridge module, which takes the channels over, and is then
// handed to it.
#include <QSize>
#include <QStringList>

class HostMessenger;

struct MediaBridgeLoaderSettings {
  bool fakeDevices = false;
  QStringList localAddresses;
  // Where the module is looked for; empty: beside the program, then in ../lib.
  QString modulePath;
  // With the fake devices, the test camera's one format (unset: its own formats).
  QSize fakeCameraSize;
  int fakeCameraFrameRate = 0;
};

void registerMediaBridgeLoader(HostMessenger& messenger, MediaBridgeLoaderSettings settings);
