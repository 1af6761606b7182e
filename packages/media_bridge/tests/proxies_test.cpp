// The application's proxies against a scripted host end: what each sends, and how host errors
// come back.
#include <gtest/gtest.h>

#include "media_bridge/webrtc_native.h"
#include "support/async.h"
#include "support/fake_media_bridge.h"

namespace {

class BridgeProxies : public ::testing::Test {
protected:
  void SetUp() override {
    WebRTC::reset();
    host_.reply("createPeerConnection",
                HostReply::success(QVariantMap{{"peerConnectionId", QStringLiteral("PC")}}));
  }
  std::unique_ptr<RTCPeerConnectionNative> connection() {
    auto made = runTask(RTCFactoryNative::createPeerConnection({}));
    EXPECT_TRUE(made);
    return made ? std::move(made->connection) : nullptr;
  }
  FakeMediaBridge host_;
};

TEST_F(BridgeProxies, TheFirstCallInitialisesOnceAndAFailedInitialiseIsSentAgain) {
  host_.reply("initialize", HostReply::failure("initializeFailed", "no"));
  host_.reply("getSources", HostReply::success(QVariantMap{{"sources", QVariantList{}}}));
  runTask(WebRTC::invokeMethod("getSources"));
  EXPECT_FALSE(WebRTC::initialized());
  host_.reply("initialize", HostReply::success(QString(QLatin1String(""))));
  runTask(WebRTC::invokeMethod("getSources"));
  runTask(WebRTC::invokeMethod("getSources"));
  EXPECT_EQ(host_.methods(),
            (QStringList{"initialize", "getSources", "initialize", "getSources", "getSources"}));
  EXPECT_EQ(host_.calls().first().second,
            (QVariantMap{{"options", QVariantMap{{"logSeverity", "none"}}}}));
}

TEST_F(BridgeProxies, ANewConnectionWithoutConstraintsAsksForDtlsKeyAgreement) {
  auto pc = connection();
  ASSERT_TRUE(pc);
  EXPECT_EQ(pc->peerConnectionId(), "PC");
  const QVariantMap sent = host_.calls().last().second;
  EXPECT_EQ(sent.value("constraints"),
            (QVariantMap{{"mandatory", QVariantMap{}},
                         {"optional", QVariantList{QVariantMap{{"DtlsSrtpKeyAgreement", true}}}}}));
}

TEST_F(BridgeProxies, HostErrorsComeBackAsUnableToTexts) {
  auto pc = connection();
  host_.reply("createOffer",
              HostReply::failure("createOfferFailed", "Error: peerConnection not found!"));
  host_.reply("restartIce", HostReply::failure("restartIce: peerConnection is nil", QString()));
  host_.reply("getUserMedia", HostReply::failure("Error DOMException", "NotAllowedError"));
  host_.reply("getLocalDescription", HostReply::success());
  auto offer = runTask(pc->createOffer({}));
  ASSERT_FALSE(offer);
  EXPECT_EQ(offer.error(),
            "Unable to RTCPeerConnection::createOffer: Error: peerConnection not found!");
  auto restart = runTask(pc->restartIce());
  ASSERT_FALSE(restart);
  EXPECT_EQ(restart.error(),
            "Unable to RTCPeerConnection::resartIce: restartIce: peerConnection is nil");
  auto media = runTask(RTCFactoryNative::getUserMedia({{"audio", true}}));
  ASSERT_FALSE(media);
  EXPECT_EQ(media.error(), "Unable to getUserMedia: NotAllowedError");
  auto description = runTask(pc->getLocalDescription());
  ASSERT_TRUE(description) << "no description is not an error";
  EXPECT_FALSE(description->has_value());
}

TEST_F(BridgeProxies, ConnectionEventsBecomeStateAndCallbacks) {
  auto pc = connection();
  const QString channel = QStringLiteral("FlutterWebRTC/peerConnectionEventPC");
  QStringList states;
  QList<RTCIceCandidate> candidates;
  QStringList removed;
  pc->onConnectionState = [&](const QString& s) { states.append(s); };
  pc->onIceCandidate = [&](const RTCIceCandidate& c) { candidates.append(c); };
  pc->onRemoveTrack = [&](const MediaStreamNative&, const MediaStreamTrackNative& t) {
    removed.append(t.id);
  };
  host_.postEvent(channel, {{"event", "peerConnectionState"}, {"state", "connecting"}});
  host_.postEvent(
      channel,
      {{"event", "onCandidate"},
       {"candidate",
        QVariantMap{{"candidate", "candidate:1"}, {"sdpMid", "0"}, {"sdpMLineIndex", 0}}}});
  host_.postEvent(channel, {{"event", "onAddTrack"},
                            {"streamId", "S"},
                            {"track", QVariantMap{{"id", "A1"}, {"kind", "audio"}}}});
  host_.postEvent(channel, {{"event", "onAddTrack"},
                            {"streamId", "S"},
                            {"track", QVariantMap{{"id", "A2"}, {"kind", "audio"}}}});
  host_.postEvent(channel, {{"event", "peerConnectionState"}, {"state", "connected"}});
  ASSERT_TRUE(waitUntil([&] { return states.size() == 2; }));
  EXPECT_EQ(states, (QStringList{"connecting", "connected"}));
  ASSERT_EQ(candidates.size(), 1);
  EXPECT_EQ(candidates[0].candidate, "candidate:1");
  EXPECT_EQ(removed, QStringList{"A1"}) << "a second track of a kind replaces the first";
  ASSERT_EQ(pc->remoteStreams().size(), 1);
  EXPECT_EQ(pc->remoteStreams()[0].audioTracks[0].id, "A2");
}

TEST_F(BridgeProxies, DataChannelStatesAndWhatHappensAfterClose) {
  auto pc = connection();
  host_.reply("createDataChannel",
              HostReply::success(QVariantMap{{"label", "chat"}, {"id", 1}, {"flutterId", "DC"}}));
  host_.reply("dataChannelClose", HostReply::success());
  auto created = runTask(pc->createDataChannel("chat"));
  ASSERT_TRUE(created);
  RTCDataChannelNative& dc = created->get();
  QStringList states;
  int messages = 0;
  QObject::connect(&dc, &RTCDataChannelNative::stateChanged,
                   [&](const QString& s) { states.append(s); });
  dc.onMessage = [&](const RTCDataChannelMessage&) { ++messages; };
  const QString channel = QStringLiteral("FlutterWebRTC/dataChannelEventPCDC");
  host_.postEvent(channel, {{"event", "dataChannelStateChanged"}, {"id", 1}, {"state", "open"}});
  host_.postEvent(channel, {{"event", "dataChannelStateChanged"}, {"id", 1}, {"state", "weird"}});
  ASSERT_TRUE(waitUntil([&] { return states.size() == 2; }));
  EXPECT_EQ(states, (QStringList{"open", "closed"})) << "an unknown state reads closed";
  runTask(dc.close());
  host_.postEvent(
      channel,
      {{"event", "dataChannelReceiveMessage"}, {"id", 1}, {"type", "text"}, {"data", "x"}});
  waitUntil([] { return false; }, 100);
  EXPECT_EQ(messages, 0) << "events after close are ignored";
  auto send = runTask(dc.send({false, QStringLiteral("x"), {}}));
  ASSERT_FALSE(send);
  EXPECT_EQ(send.error(), "Can't send: The RTCDataChannel is closed");
  EXPECT_EQ(host_.methods().last(), "dataChannelClose");
}

}  // namespace
