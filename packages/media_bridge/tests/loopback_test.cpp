// Two peer connections made through the application's proxies, on the host bridge of this
// process, with ICE limited to 127.0.0.1 and the signalling relayed by the test.
#include <gtest/gtest.h>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include "media_bridge/host/flutter_webrtc_plugin.h"
#include "media_bridge/host/peer_connection.h"
#include "media_bridge/webrtc_native.h"
#include "support/async.h"

namespace {

class MediaBridgeLoopback : public ::testing::Test {
protected:
  void SetUp() override {
    WebRTC::reset();
    plugin_ = std::make_unique<FlutterWebRTCPlugin>(
        HostMessenger::instance(), MediaBridgeSettings{true, {QStringLiteral("127.0.0.1")}});
  }
  void TearDown() override {
    a_.reset();
    b_.reset();
    plugin_.reset();
  }

  // Makes both connections and relays every candidate to the other side.
  void makePair() {
    a_ = std::move(runTask(RTCFactoryNative::createPeerConnection({})).value().connection);
    b_ = std::move(runTask(RTCFactoryNative::createPeerConnection({})).value().connection);
    relay(*a_, *b_);
    relay(*b_, *a_);
  }
  static void relay(RTCPeerConnectionNative& from, RTCPeerConnectionNative& to) {
    from.onIceCandidate = [&to](const RTCIceCandidate& c) {
      // Only loopback candidates cross.
      if (!c.candidate.contains(QStringLiteral("127.0.0.1"))) return;
      (void)to.addCandidate(c);
    };
  }
  void negotiate(QVariantMap offerConstraints = {}) {
    auto offer = runTask(a_->createOffer(offerConstraints));
    ASSERT_TRUE(offer) << offer.error().toStdString();
    auto setLocal = runTask(a_->setLocalDescription(*offer));
    ASSERT_TRUE(setLocal) << setLocal.error().toStdString() << offer->sdp.toStdString();
    auto setRemote = runTask(b_->setRemoteDescription(*offer));
    ASSERT_TRUE(setRemote) << setRemote.error().toStdString();
    auto answer = runTask(b_->createAnswer());
    ASSERT_TRUE(answer) << answer.error().toStdString();
    ASSERT_TRUE(runTask(b_->setLocalDescription(*answer)));
    ASSERT_TRUE(runTask(a_->setRemoteDescription(*answer)));
  }
  bool bothConnected() {
    return waitUntil(
        [&] {
          return a_->connectionState() == QLatin1String("connected") &&
                 b_->connectionState() == QLatin1String("connected");
        },
        15000);
  }

  std::unique_ptr<FlutterWebRTCPlugin> plugin_;
  std::unique_ptr<RTCPeerConnectionNative> a_;
  std::unique_ptr<RTCPeerConnectionNative> b_;
};

TEST_F(MediaBridgeLoopback, ADataChannelCarriesTextBinaryAndEmptyTextBothWays) {
  makePair();
  RTCDataChannelNative* remote = nullptr;
  b_->onDataChannel = [&](RTCDataChannelNative* c) { remote = c; };
  auto created = runTask(a_->createDataChannel(QStringLiteral("chat"), {}));
  ASSERT_TRUE(created) << created.error().toStdString();
  RTCDataChannelNative* local = &created->get();
  QList<RTCDataChannelMessage> atA;
  QList<RTCDataChannelMessage> atB;
  local->onMessage = [&](const RTCDataChannelMessage& m) { atA.append(m); };
  negotiate();
  ASSERT_TRUE(bothConnected()) << a_->connectionState().toStdString() << " / "
                               << b_->connectionState().toStdString();
  ASSERT_TRUE(waitUntil([&] { return remote != nullptr; }, 10000));
  EXPECT_EQ(remote->label(), "chat");
  remote->onMessage = [&](const RTCDataChannelMessage& m) { atB.append(m); };
  ASSERT_TRUE(waitUntil([&] { return local->state() == QLatin1String("open"); }, 10000));

  const QByteArray bytes("\x00\x01\xfe\xff", 4);
  for (RTCDataChannelNative* from : {local, remote}) {
    ASSERT_TRUE(runTask(from->send({false, QStringLiteral("héllo"), {}})));
    ASSERT_TRUE(runTask(from->send({true, {}, bytes})));
    ASSERT_TRUE(runTask(from->send({false, QString(), {}})));
    ASSERT_TRUE(runTask(from->send({true, {}, QByteArray()})));
    ASSERT_TRUE(runTask(from->send({false, QStringLiteral("last"), {}})));
  }
  ASSERT_TRUE(waitUntil([&] { return atA.size() == 5 && atB.size() == 5; }, 10000))
      << atA.size() << " " << atB.size();
  for (const auto& received : {atA, atB}) {
    EXPECT_FALSE(received[0].isBinary);
    EXPECT_EQ(received[0].text, "héllo");
    EXPECT_TRUE(received[1].isBinary);
    EXPECT_EQ(received[1].binary, bytes);
    EXPECT_FALSE(received[2].isBinary);
    EXPECT_EQ(received[2].text, "");
    EXPECT_TRUE(received[3].isBinary);
    EXPECT_TRUE(received[3].binary.isEmpty());
    EXPECT_EQ(received[4].text, "last") << "order kept around the empty messages";
  }
  auto buffered = runTask(local->getBufferedAmount());
  ASSERT_TRUE(buffered);
  EXPECT_GE(*buffered, 0);

  // Sending on a closed channel fails here, before the host.
  runTask(local->close());
  auto afterClose = runTask(local->send({false, QStringLiteral("x"), {}}));
  ASSERT_FALSE(afterClose);
  EXPECT_EQ(afterClose.error(), "Can't send: The RTCDataChannel is closed");
}

}  // namespace
