// What the host opens or owes when its answer and its caller part: an object the host opens after
// its caller gave up on the answer is closed again, and a connection disposed while webrtcbin works
// still answers what it owed.
#include <gtest/gtest.h>

#include "media_bridge/host/flutter_webrtc_plugin.h"
#include "media_bridge/host/peer_connection.h"
#include "media_bridge/webrtc_native.h"
#include "support/async.h"
#include "support/held_host_calls.h"

namespace {

const QString kMethods = QStringLiteral("FlutterWebRTC.Method");

class LateAnswers : public ::testing::Test {
protected:
  void SetUp() override { WebRTC::reset(); }
  void TearDown() override { WebRTC::reset(); }
  FlutterWebRTCPlugin plugin_{HostMessenger::instance(),
                              MediaBridgeSettings{true, {QStringLiteral("127.0.0.1")}}};
};

// The host opens it only once the application stopped waiting: nobody holds its id, so the
// application closes it as soon as the late answer comes.
TEST_F(LateAnswers, AnObjectTheHostOpensAfterItsCallGaveUpIsClosed) {
  struct Case {
    QString method;
    QVariantMap arguments;
    // Whether what the answer names is still open on the host.
    std::function<bool(const FlutterWebRTCPlugin&, const QVariantMap& answer)> open;
  };
  const QList<Case> cases{
      {"createPeerConnection",
       {{"configuration", QVariantMap{}}, {"constraints", QVariantMap{}}},
       [](const FlutterWebRTCPlugin& p, const QVariantMap& a) {
         return p.peerConnection(a.value("peerConnectionId").toString()) != nullptr;
       }},
      {"getUserMedia",
       {{"constraints", QVariantMap{{"audio", true}, {"video", true}}}},
       [](const FlutterWebRTCPlugin& p, const QVariantMap& a) {
         const QList<QVariant> tracks =
             a.value("audioTracks").toList() + a.value("videoTracks").toList();
         return std::any_of(tracks.begin(), tracks.end(), [&](const QVariant& t) {
           return p.localTrack(t.toMap().value("id").toString()) != nullptr;
         });
       }},
      {"createVideoRenderer",
       {},
       [](const FlutterWebRTCPlugin& p, const QVariantMap& a) {
         return p.renderer(a.value("textureId").toLongLong()) != nullptr;
       }},
  };
  // Sent once before the bound is shortened: the calls below are the only ones held.
  ASSERT_TRUE(runTask(WebRTC::invokeMethod("getSources"), 20000).isValue());
  WebRTC::setAnswerBound(std::chrono::milliseconds(200));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method.toStdString());
    HeldHostCalls held(HostMessenger::instance(), HostMessenger::Side::Host, kMethods, {c.method});
    const HostReply given = runTask(WebRTC::invokeMethod(c.method, c.arguments), 10000);
    ASSERT_EQ(given.error.code, "no_answer");
    const QList<HostReply> late = held.finishLate();
    ASSERT_EQ(late.size(), 1);
    ASSERT_TRUE(late[0].isValue());
    const QVariantMap answer = late[0].value.toMap();
    ASSERT_FALSE(answer.isEmpty());
    EXPECT_TRUE(waitUntil([&] { return !c.open(plugin_, answer); }))
        << "what the late answer opened stays open with no owner";
  }
}

// The application disposes a connection while webrtcbin still works on one of its calls: the
// call is answered with its failure at once, not left to the application's bound.
TEST_F(LateAnswers, ACallOnAConnectionDisposedMidWorkIsAnsweredWithItsFailure) {
  HostMessenger& messenger = HostMessenger::instance();
  auto call = [&](const QString& method, const QVariantMap& arguments) {
    // Far beyond what the test waits for: a call left unanswered fails it as "no_answer".
    return messenger.call(HostMessenger::Side::Host, kMethods, method, arguments,
                          std::chrono::milliseconds(10000));
  };
  auto connection = [&] {
    const HostReply made = runTask(call("createPeerConnection", {{"configuration", QVariantMap{}},
                                                                 {"constraints", QVariantMap{}}}),
                                   20000);
    EXPECT_TRUE(made.isValue());
    return made.value.toMap().value("peerConnectionId").toString();
  };
  // An offer to set, from a connection of its own.
  const QString offerer = connection();
  runTask(call("addTransceiver", {{"peerConnectionId", offerer},
                                  {"mediaType", "audio"},
                                  {"transceiverInit", QVariantMap{{"direction", "sendrecv"}}}}),
          20000);
  const HostReply offer = runTask(
      call("createOffer", {{"peerConnectionId", offerer}, {"constraints", QVariantMap{}}}), 20000);
  ASSERT_TRUE(offer.isValue()) << offer.describe().toStdString();

  struct Case {
    QString method;
    QVariantMap arguments;  // beside the connection's id
    QString failure;
  };
  const QList<Case> cases{
      {"createOffer", {{"constraints", QVariantMap{}}}, "CreateOfferFailed"},
      {"setRemoteDescription", {{"description", offer.value}}, "SetRemoteDescriptionFailed"},
      {"getStats", {}, "GetStatsFailed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method.toStdString());
    const QString id = connection();
    QVariantMap arguments = c.arguments;
    arguments.insert("peerConnectionId", id);
    // Both go out in this turn: the dispose is handled before webrtcbin's answer can come back.
    auto working = call(c.method, arguments);
    messenger.send(HostMessenger::Side::Host, kMethods, "peerConnectionDispose",
                   QVariantMap{{"peerConnectionId", id}});
    const HostReply answered = runTask(std::move(working), 20000);
    EXPECT_EQ(answered.error.code, c.failure) << answered.describe().toStdString();
    EXPECT_NE(answered.error.code, "no_answer");
    EXPECT_TRUE(waitUntil([&] { return plugin_.peerConnection(id) == nullptr; }));
  }
}

}  // namespace
