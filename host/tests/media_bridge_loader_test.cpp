/*
 * Drives the media bridge through a HostMessenger alone: each test registers the loader with its
 * own options, calls "FlutterWebRTC.Method" on the host side and checks the HostReply. Answers
 * arrive asynchronously, so runTask or waitUntil comes before the checks. A value, an error with a
 * code and NotImplemented are distinct outcomes, and the tests tell them apart.
 */
#include "media_bridge_loader.h"

#include <gtest/gtest.h>

#include "common/host/host_channel.h"
#include "support/async.h"
#include "support/build_paths.h"

namespace {

using Side = HostMessenger::Side;

TEST(MediaBridgeLoader, TheFirstCallLoadsTheBridgeWhichAnswersItAndEveryLaterOne) {
  HostMessenger messenger;
  registerMediaBridgeLoader(messenger,
                            {true, {"127.0.0.1"}, besideThisProgram(TARVO_MEDIA_BRIDGE_MODULE)});
  QVariantList events;
  // Stays empty until a reply of any kind comes, so the wait below ends on an error too and the
  // check after it can describe that error.
  std::optional<HostReply> listened;
  messenger.listen(
      Side::Host, "FlutterWebRTC.Event", [&](const QVariant& e) { events.append(e); },
      [&](const HostReply& r) { listened = r; });
  ASSERT_TRUE(waitUntil([&] { return listened.has_value(); }));
  EXPECT_TRUE(listened->isValue()) << listened->describe().toStdString();
  const HostReply mode =
      runTask(messenger.call(Side::Host, "FlutterWebRTC.Method", "getMicrophoneMuteMode"));
  EXPECT_EQ(mode.value, "voiceProcessing");
  // NotImplemented shows that a loaded bridge looked the method up; a module that fails to load
  // gives an Error instead.
  const HostReply unknown =
      runTask(messenger.call(Side::Host, "FlutterWebRTC.Method", "noSuchMethod"));
  EXPECT_EQ(unknown.kind, HostReply::Kind::NotImplemented);
}

TEST(MediaBridgeLoader, AMissingModuleAnswersEveryCallWithAnError) {
  HostMessenger messenger;
  registerMediaBridgeLoader(messenger, {false, {}, "/nonexistent/libtarvo_media_bridge.so"});
  const HostReply reply = runTask(messenger.call(Side::Host, "FlutterWebRTC.Method", "initialize"));
  ASSERT_EQ(reply.kind, HostReply::Kind::Error);
  EXPECT_EQ(reply.error.code, "initializeFailed");
}

}  // namespace

namespace {

// The test camera's one format reaches the loaded bridge: a call asking for high definition
// captures at it.
TEST(MediaBridgeLoader, TheFakeCamerasFormatReachesTheBridge) {
  HostMessenger messenger;
  registerMediaBridgeLoader(messenger, {.fakeDevices = true,
                                        .localAddresses = {"127.0.0.1"},
                                        .modulePath = besideThisProgram(TARVO_MEDIA_BRIDGE_MODULE),
                                        .fakeCameraSize = QSize(320, 180),
                                        .fakeCameraFrameRate = 10});
  // The constraint is a bare true with no size or rate, so the 320 x 180 at 10 expected below are
  // the loader's options coming back.
  const HostReply media =
      runTask(messenger.call(Side::Host, "FlutterWebRTC.Method", "getUserMedia",
                             QVariantMap{{"constraints", QVariantMap{{"video", true}}}}));
  ASSERT_TRUE(media.isValue()) << media.describe().toStdString();
  // A missing level yields an empty map or list, so a wrong reply shape fails the comparisons
  // below.
  const QVariantMap settings =
      media.value.toMap().value("videoTracks").toList().value(0).toMap().value("settings").toMap();
  EXPECT_EQ(settings.value("width"), 320);
  EXPECT_EQ(settings.value("height"), 180);
  EXPECT_EQ(settings.value("frameRate"), 10);
}

}  // namespace
