// The ICE side of two connections on 127.0.0.1, driven over the bridge's channels as the
// application does: which candidates each transport policy tells, and the selected pair told once
// the connection stands.
#include <gtest/gtest.h>

#include "media_bridge/host/flutter_webrtc_plugin.h"
#include "support/async.h"

namespace {

// Two peer connections inside one plugin signal to each other purely through messenger calls and
// events. open() creates a connection and subscribes to its event channel; the listener records
// events, state and candidates in an End and passes each candidate on to the other End. connect()
// opens both ends and then runs offer and answer in order, after which the tests wait on what the
// listeners recorded. closeBoth() undoes all of it, so one test can connect several times.
class Ice : public ::testing::Test {
protected:
  struct End {
    QString id;
    QList<QVariantMap> events;
    QList<QVariantMap> candidates;  // told by "onCandidate"
    QString state;
  };
  // runTask gives back the finished reply, so the steps of connect() follow one another and each
  // can use the value of the one before.
  HostReply call(const QString& method, const QVariantMap& arguments = {}) {
    return runTask(messenger_.call(HostMessenger::Side::Host,
                                   QStringLiteral("FlutterWebRTC.Method"), method, arguments));
  }
  // The listener keeps references to both ends, so they must outlive the subscription. a_ and b_
  // are members of the fixture, and closeBoth() cancels the subscription before it clears them.
  void open(End& end, const QVariantMap& configuration, End& other) {
    end.id = call("createPeerConnection", {{"configuration", configuration}})
                 .value.toMap()
                 .value("peerConnectionId")
                 .toString();
    ASSERT_FALSE(end.id.isEmpty());
    messenger_.listen(
        HostMessenger::Side::Host, "FlutterWebRTC/peerConnectionEvent" + end.id,
        [this, &end, &other](const QVariant& value) {
          const QVariantMap event = value.toMap();
          end.events.append(event);
          const QString name = event.value("event").toString();
          if (name == QLatin1String("peerConnectionState"))
            end.state = event.value("state").toString();
          if (name != QLatin1String("onCandidate")) return;
          end.candidates.append(event.value("candidate").toMap());
          // other.id is read when the event comes, not when the listener is made. connect() opens
          // a_ while b_ has no id yet, but candidates are gathered only after setLocalDescription,
          // when both ids are known.
          messenger_.send(
              HostMessenger::Side::Host, "FlutterWebRTC.Method", "addCandidate",
              QVariantMap{{"peerConnectionId", other.id}, {"candidate", event.value("candidate")}});
        });
  }
  // A data channel makes the offer carry a transport; then offer and answer.
  void connect(const QVariantMap& aConfiguration) {
    open(a_, aConfiguration, b_);
    // The empty configuration leaves b_ unrestricted whatever policy a_ is given, so differences
    // between the cases come from a_ alone.
    open(b_, {}, a_);
    ASSERT_TRUE(call("createDataChannel", {{"peerConnectionId", a_.id}, {"label", "x"}}).isValue());
    const QVariant offer = call("createOffer", {{"peerConnectionId", a_.id}}).value;
    ASSERT_TRUE(call("setLocalDescription", {{"peerConnectionId", a_.id}, {"description", offer}})
                    .isValue());
    ASSERT_TRUE(call("setRemoteDescription", {{"peerConnectionId", b_.id}, {"description", offer}})
                    .isValue());
    const QVariant answer = call("createAnswer", {{"peerConnectionId", b_.id}}).value;
    ASSERT_TRUE(call("setLocalDescription", {{"peerConnectionId", b_.id}, {"description", answer}})
                    .isValue());
    ASSERT_TRUE(call("setRemoteDescription", {{"peerConnectionId", a_.id}, {"description", answer}})
                    .isValue());
  }
  void closeBoth() {
    for (End* end : {&a_, &b_}) {
      if (!end->id.isEmpty()) {
        // Cancelled before the dispose, so that an event raised by the dispose is not written into
        // an End that is about to be cleared.
        messenger_.cancel(HostMessenger::Side::Host, "FlutterWebRTC/peerConnectionEvent" + end->id);
        call("peerConnectionDispose", {{"peerConnectionId", end->id}});
      }
      *end = {};
    }
  }
  void TearDown() override { closeBoth(); }

  HostMessenger messenger_;
  // Members are destroyed in reverse order of declaration, so the plugin goes before the messenger
  // it was given.
  FlutterWebRTCPlugin plugin_{messenger_, MediaBridgeSettings{true, {QStringLiteral("127.0.0.1")}}};
  End a_;
  End b_;
};

TEST_F(Ice, EachTransportPolicyTellsOnlyTheCandidatesItAllows) {
  struct Case {
    const char* policy;
    bool connects;
  };
  // Loopback has host candidates only: "nohost" tells none of them either, but still answers the
  // far side's checks; "none" does not even check.
  for (const Case& c : QList<Case>{{"all", true}, {"nohost", true}, {"none", false}}) {
    SCOPED_TRACE(c.policy);
    connect({{"iceTransportPolicy", c.policy}});
    // The result is not asserted here: for "none" the wait is expected to run its full 3 s, and
    // the next line compares the state reached with c.connects.
    waitUntil([&] { return a_.state == QLatin1String("connected"); }, c.connects ? 10000 : 3000);
    EXPECT_EQ(a_.state == QLatin1String("connected"), c.connects) << a_.state.toStdString();
    EXPECT_FALSE(b_.candidates.isEmpty()) << "the far side, with every candidate allowed";
    int host = 0;
    for (const QVariantMap& candidate : a_.candidates)
      host += candidate.value("candidate").toString().contains(" typ host") ? 1 : 0;
    if (QLatin1String(c.policy) == QLatin1String("all"))
      EXPECT_GT(host, 0);
    else
      EXPECT_TRUE(a_.candidates.isEmpty()) << a_.candidates.size();
    closeBoth();
  }
}

TEST_F(Ice, TheSelectedPairIsToldWithTheLinesBothSidesGave) {
  connect({});
  ASSERT_TRUE(waitUntil(
      [&] {
        return a_.state == QLatin1String("connected") && b_.state == QLatin1String("connected");
      },
      10000));
  QVariantMap pair;
  ASSERT_TRUE(waitUntil(
      [&] {
        // The loop does not stop at the first match, so pair ends up as the latest such event if
        // the selection changed more than once.
        for (const QVariantMap& event : a_.events)
          if (event.value("event") == QLatin1String("onSelectedCandidatePairChanged")) pair = event;
        return !pair.isEmpty();
      },
      5000));
  const QVariantMap local = pair.value("local").toMap();
  const QVariantMap remote = pair.value("remote").toMap();
  // The local one is a candidate this side told, the remote one one the far side told.
  EXPECT_TRUE(a_.candidates.contains(local)) << local.value("candidate").toString().toStdString();
  // contains() compares whole maps, so every field of the selected candidate has to equal what
  // onCandidate told, not just the candidate line.
  EXPECT_TRUE(b_.candidates.contains(remote)) << remote.value("candidate").toString().toStdString();
  EXPECT_TRUE(local.value("candidate").toString().contains("127.0.0.1"));
  EXPECT_FALSE(pair.value("reason").toString().isEmpty());
  EXPECT_GT(pair.value("lastDataReceivedMs").toLongLong(), 0);
}

}  // namespace
