// Data-channel events that the host posts while the application does not listen wait for it.
#include <gtest/gtest.h>

#include "media_bridge/host/flutter_webrtc_plugin.h"
#include "support/async.h"

namespace {

using Side = HostMessenger::Side;

// Makes a host call look like a plain function: it runs the task until the reply is there, marks
// the test failed if the reply is an error, and returns the value.
class HostCalls {
public:
  explicit HostCalls(HostMessenger& m) : m_(m) {}
  QVariant operator()(const QString& method, const QVariantMap& arguments) {
    const HostReply reply =
        runTask(m_.call(Side::Host, QStringLiteral("FlutterWebRTC.Method"), method, arguments));
    EXPECT_TRUE(reply.isValue()) << method.toStdString() << " " << reply.describe().toStdString();
    return reply.value;
  }

private:
  HostMessenger& m_;
};

TEST(DataChannelQueue, EventsBeforeListeningArriveInOrderOnceListenedAndQueueAgainAfterCancel) {
  HostMessenger messenger;
  FlutterWebRTCPlugin plugin(messenger, {true, {QStringLiteral("127.0.0.1")}});
  HostCalls call(messenger);
  const QString a = call("createPeerConnection", {}).toMap().value("peerConnectionId").toString();
  const QString b = call("createPeerConnection", {}).toMap().value("peerConnectionId").toString();
  QString remoteChannel;
  // Each side's candidates go to the other; B tells of the channel A opens.
  for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
    // The listeners are set before any description is, because setting a local description starts
    // the gathering of candidates. `to` is copied into the callback, which outlives this turn of
    // the loop.
    messenger.listen(Side::Host, QStringLiteral("FlutterWebRTC/peerConnectionEvent") + from,
                     [&, to = to](const QVariant& e) {
                       const QVariantMap event = e.toMap();
                       if (event.value("event") == QLatin1String("onCandidate"))
                         messenger.send(Side::Host, "FlutterWebRTC.Method", "addCandidate",
                                        QVariantMap{{"peerConnectionId", to},
                                                    {"candidate", event.value("candidate")}});
                       if (event.value("event") == QLatin1String("didOpenDataChannel"))
                         remoteChannel = event.value("flutterId").toString();
                     });
  }
  // Created before the offer, so that the offer already describes a data channel and one round of
  // negotiation is enough.
  const QString local = call("createDataChannel", {{"peerConnectionId", a}, {"label", "q"}})
                            .toMap()
                            .value("flutterId")
                            .toString();
  // The usual order of offer and answer: A sets the offer as its local description and B as its
  // remote one, then B's answer goes the other way. An answer can be created only after the remote
  // offer is set.
  const QVariant offer = call("createOffer", {{"peerConnectionId", a}});
  call("setLocalDescription", {{"peerConnectionId", a}, {"description", offer}});
  call("setRemoteDescription", {{"peerConnectionId", b}, {"description", offer}});
  const QVariant answer = call("createAnswer", {{"peerConnectionId", b}});
  call("setLocalDescription", {{"peerConnectionId", b}, {"description", answer}});
  call("setRemoteDescription", {{"peerConnectionId", a}, {"description", answer}});
  // Filled in by B's listener while the wait runs; its id is needed to name B's event channel
  // below.
  ASSERT_TRUE(waitUntil([&] { return !remoteChannel.isEmpty(); }, 15000));
  auto send = [&](const QString& text) {
    call("dataChannelSend",
         {{"peerConnectionId", a}, {"dataChannelId", local}, {"type", "text"}, {"data", text}});
  };
  // A channel that is still connecting has no buffered amount to tell.
  ASSERT_TRUE(waitUntil(
      [&] {
        // Called through the messenger rather than `call`, whose check would fail the test on the
        // error replies expected while the channel connects.
        const HostReply r = runTask(
            messenger.call(Side::Host, "FlutterWebRTC.Method", "dataChannelGetBufferedAmount",
                           QVariantMap{{"peerConnectionId", a}, {"dataChannelId", local}}));
        return r.isValue();
      },
      10000));
  send("1");
  send("2");
  // The condition is never true, so this is a plain pause of 300 ms that lets both messages reach
  // B while nobody listens on its channel.
  waitUntil([] { return false; }, 300);

  QStringList seen;
  // The name joins the receiving connection's id and the id B was told, not the id
  // `createDataChannel` gave A.
  const QString channel = QStringLiteral("FlutterWebRTC/dataChannelEvent") + b + remoteChannel;
  // Records message events only, as other kinds of event can come on the same channel. The same
  // callback serves both listenings, so `seen` keeps growing across the cancel.
  auto listener = [&](const QVariant& e) {
    const QVariantMap event = e.toMap();
    if (event.value("event") == QLatin1String("dataChannelReceiveMessage"))
      seen.append(event.value("data").toString());
  };
  messenger.listen(Side::Host, channel, listener);
  ASSERT_TRUE(waitUntil([&] { return seen.size() == 2; }));
  EXPECT_EQ(seen, (QStringList{"1", "2"}));

  // Waits for the reply, so the cancel is complete before "3" is sent.
  runTask(messenger.call(Side::Host, channel, "cancel"));
  send("3");
  waitUntil([] { return false; }, 300);
  // Still two: "3" has been given time to arrive but was not delivered to the cancelled listener.
  EXPECT_EQ(seen.size(), 2);
  messenger.listen(Side::Host, channel, listener);
  send("4");
  ASSERT_TRUE(waitUntil([&] { return seen.size() == 4; }));
  // "3" comes from the queue and must precede "4", which was sent after listening began again.
  EXPECT_EQ(seen, (QStringList{"1", "2", "3", "4"}));
}

}  // namespace
