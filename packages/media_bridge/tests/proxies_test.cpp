// The application's proxies against a scripted host end: what each sends, and how host errors
// come back.
#include <gtest/gtest.h>

#include "media_bridge/webrtc_native.h"
#include "support/async.h"
#include "support/fake_media_bridge.h"

namespace {

// Plays the host end of the bridge with scripted replies and checks both directions: which calls
// the application's proxies send, and how replies, failures and posted events turn into results,
// kept state and callbacks. A fixture test registers replies by method name, runs a proxy's task
// to its end with runTask, then reads the recorded calls back from host_. Events travel the other
// way, through postEvent on a named channel, and are awaited with waitUntil. A reply has to be
// registered before the call that uses it, and a callback is set before its event is posted. The
// stream and camera tests at the end use no host at all.
class BridgeProxies : public ::testing::Test {
protected:
  // The initialised state is static, reached through WebRTC:: itself, so it outlives a fixture.
  // Without the reset a test would inherit it from the one before, and the first "initialize" that
  // the call lists count on would be missing.
  void SetUp() override {
    WebRTC::reset();
    // The id "PC" given here comes back in the tests as the peerConnectionId argument, as a
    // track's owner and as the tail of the event channel's name.
    host_.reply("createPeerConnection",
                HostReply::success(QVariantMap{{"peerConnectionId", QStringLiteral("PC")}}));
  }
  // ASSERT macros need a function returning void, so a failed creation is only recorded here and a
  // null pointer goes back. A test that should stop at that point needs its own ASSERT_TRUE on the
  // result.
  std::unique_ptr<RTCPeerConnectionNative> connection() {
    auto made = runTask(RTCFactoryNative::createPeerConnection({}));
    EXPECT_TRUE(made);
    return made ? std::move(made->connection) : nullptr;
  }
  // GoogleTest builds a new fixture for each test, so replies and recorded calls start afresh and
  // a test may compare the whole list from its first entry.
  FakeMediaBridge host_;
};

TEST_F(BridgeProxies, TheFirstCallInitialisesOnceAndAFailedInitialiseIsSentAgain) {
  host_.reply("initialize", HostReply::failure("initializeFailed", "no"));
  host_.reply("getSources", HostReply::success(QVariantMap{{"sources", QVariantList{}}}));
  // The task's own result is not looked at: what matters is that getSources still goes out after
  // the refused initialise, and that the refusal leaves initialized() false.
  runTask(WebRTC::invokeMethod("getSources"));
  EXPECT_FALSE(WebRTC::initialized());
  host_.reply("initialize", HostReply::success(QString(QLatin1String(""))));
  // This call finds the bridge uninitialised and sends "initialize" again, now with success; the
  // next one sends getSources alone. Three invocations therefore record five calls: two for the
  // first, two for the second, one for the third.
  runTask(WebRTC::invokeMethod("getSources"));
  runTask(WebRTC::invokeMethod("getSources"));
  EXPECT_EQ(host_.methods(),
            (QStringList{"initialize", "getSources", "initialize", "getSources", "getSources"}));
  // The test never initialises by itself, so these are the options the proxies send of their own
  // accord.
  EXPECT_EQ(host_.calls().first().second,
            (QVariantMap{{"options", QVariantMap{{"logSeverity", "none"}}}}));
}

TEST_F(BridgeProxies, ANewConnectionWithoutConstraintsAsksForDtlsKeyAgreement) {
  auto pc = connection();
  ASSERT_TRUE(pc);
  EXPECT_EQ(pc->peerConnectionId(), "PC");
  // Creating the connection is the latest call, after the initialise that the first use of the
  // bridge sends. The fixture passed an empty map, so the constraints seen here were filled in on
  // the application's side.
  const QVariantMap sent = host_.calls().last().second;
  EXPECT_EQ(sent.value("constraints"),
            (QVariantMap{{"mandatory", QVariantMap{}},
                         {"optional", QVariantList{QVariantMap{{"DtlsSrtpKeyAgreement", true}}}}}));
}

TEST_F(BridgeProxies, HostErrorsComeBackAsUnableToTexts) {
  auto pc = connection();
  host_.reply("createOffer",
              HostReply::failure("createOfferFailed", "Error: peerConnection not found!"));
  // The message is a null string here, so the error text has to fall back on the code: what
  // follows the prefix below is "restartIce: peerConnection is nil".
  host_.reply("restartIce", HostReply::failure("restartIce: peerConnection is nil", QString()));
  // With both a code and a message present the message wins; "Error DOMException" does not appear
  // in the expected text.
  host_.reply("getUserMedia", HostReply::failure("Error DOMException", "NotAllowedError"));
  // A success without a value stands for "no description yet". The proxy must tell it from a
  // failure, hence a result that succeeds and holds an empty optional.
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
  // The channel's name ends in the connection's id, "PC" from the fixture's reply; events on
  // another name would not reach this connection.
  const QString channel = QStringLiteral("FlutterWebRTC/peerConnectionEventPC");
  QStringList states;
  QList<RTCIceCandidate> candidates;
  QStringList removed;
  pc->onConnectionState = [&](const QString& s) { states.append(s); };
  pc->onIceCandidate = [&](const RTCIceCandidate& c) { candidates.append(c); };
  // The removal is not posted by the host in this test. It arises inside the proxy when the second
  // audio track arrives for the same stream.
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
  // Same stream, same kind, new id: A1 is taken out and reported through onRemoveTrack, then A2
  // stands in its place. The stream id "S" is already known, so one remote stream remains rather
  // than two.
  host_.postEvent(channel, {{"event", "onAddTrack"},
                            {"streamId", "S"},
                            {"track", QVariantMap{{"id", "A2"}, {"kind", "audio"}}}});
  // This state is posted last on purpose: waiting for the second state also waits for the
  // candidate and track events queued ahead of it, so the checks below need no waits of their own.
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
  // Three different identifiers come back. The event channel below is named from flutterId, not
  // from the label or the numeric id.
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
  // Connection id and flutterId are joined without a separator: "PC" and "DC" give the ending
  // "PCDC".
  const QString channel = QStringLiteral("FlutterWebRTC/dataChannelEventPCDC");
  host_.postEvent(channel, {{"event", "dataChannelStateChanged"}, {"id", 1}, {"state", "open"}});
  host_.postEvent(channel, {{"event", "dataChannelStateChanged"}, {"id", 1}, {"state", "weird"}});
  ASSERT_TRUE(waitUntil([&] { return states.size() == 2; }));
  EXPECT_EQ(states, (QStringList{"open", "closed"})) << "an unknown state reads closed";
  runTask(dc.close());
  host_.postEvent(
      channel,
      {{"event", "dataChannelReceiveMessage"}, {"id", 1}, {"type", "text"}, {"data", "x"}});
  // The condition never holds, so this simply lets events run until the time is up. Without it the
  // count would be zero merely because the message had not been delivered yet.
  waitUntil([] { return false; }, 100);
  EXPECT_EQ(messages, 0) << "events after close are ignored";
  // The refusal comes from the proxy itself: the last method the host saw, checked below, is still
  // dataChannelClose, so no send went out.
  auto send = runTask(dc.send({false, QStringLiteral("x"), {}}));
  ASSERT_FALSE(send);
  EXPECT_EQ(send.error(), "Can't send: The RTCDataChannel is closed");
  EXPECT_EQ(host_.methods().last(), "dataChannelClose");
}

}  // namespace

namespace {

// The sender, receiver and transceiver proxies and the connection's own: what each sends, what
// each keeps of the reply, and the text of a host error.
TEST_F(BridgeProxies, SendersReceiversAndTransceiversSendTheirCallsAndNameTheirFailures) {
  auto pc = connection();
  ASSERT_TRUE(pc);
  // The sender and the receiver share this track map, so "T1" in a recorded call tells that the
  // object's track was used for it.
  const QVariantMap track{{"id", "T1"}, {"kind", "video"}, {"label", "cam"}, {"enabled", true}};
  const QVariantMap senderMap{
      {"senderId", "S1"}, {"track", track}, {"rtpParameters", QVariantMap{{"transactionId", "X"}}}};
  host_.reply("getSenders", HostReply::success(QVariantMap{{"senders", QVariantList{senderMap}}}));
  auto senders = runTask(pc->getSenders());
  ASSERT_TRUE(senders);
  ASSERT_EQ(senders->size(), 1);
  // A copy, not a reference. The check after setParameters goes back to the list's element to show
  // that both see the same stored parameters.
  RTCRtpSenderNative sender = senders->first();
  EXPECT_EQ(sender.senderId(), "S1");
  ASSERT_TRUE(sender.track());
  // The reply has no owner in it; the proxy adds the id of the connection it was asked through.
  EXPECT_EQ(sender.track()->owner, "PC");
  EXPECT_EQ(sender.parameters().value("transactionId"), "X");

  const QVariantMap capped{{"encodings", QVariantList{QVariantMap{{"maxBitrate", 1700000}}}}};
  host_.reply("rtpSenderSetParameters", HostReply::success(QVariantMap{{"result", true}}));
  host_.reply("rtpSenderReplaceTrack", HostReply::success());
  host_.reply("getStats", HostReply::success(QVariantMap{
                              {"stats", QVariantList{QVariantMap{{"id", "o1"},
                                                                 {"type", "outbound-rtp"},
                                                                 {"timestamp", qint64(7)},
                                                                 {"values", QVariantMap{}}}}}}));
  host_.reply("setCodecPreferences", HostReply::success());
  host_.reply(
      "addTransceiver",
      HostReply::success(QVariantMap{
          {"transceiverId", "0"}, {"mid", "0"}, {"sender", QVariantMap{{"senderId", "S2"}}}}));
  host_.reply("getSignalingState", HostReply::success(QVariantMap{{"state", "have-local-offer"}}));
  host_.reply("getRemoteDescription",
              HostReply::success(QVariantMap{{"sdp", "v=0"}, {"type", "answer"}}));
  host_.reply("setConfiguration", HostReply::success());
  host_.reply("trackDispose", HostReply::success());

  // The bool is the "result" field of the host's reply. On success the parameters sent also
  // replace the stored ones, so the transactionId read above is gone.
  EXPECT_EQ(runTask(sender.setParameters(capped)), BridgeResult<bool>(true));
  EXPECT_EQ(senders->first().parameters(), capped) << "copies share what was stored";
  // An empty optional means "send nothing": it goes out as a null trackId, and after the host's
  // success the sender forgets its track.
  ASSERT_TRUE(runTask(sender.replaceTrack(std::nullopt)));
  EXPECT_FALSE(sender.track());
  // The order matters for the expected calls: the track was just dropped, so this getStats carries
  // the connection id alone, while the receiver's getStats below still has its track and adds
  // trackId "T1".
  auto stats = runTask(sender.getStats());
  ASSERT_TRUE(stats);
  ASSERT_EQ(stats->size(), 1);
  // The host gave the timestamp as a 64-bit integer, 7; callers get it as a double whatever
  // integer type crossed the bridge.
  EXPECT_EQ(stats->first().toMap().value("timestamp").typeId(), QMetaType::Double);
  // Built straight from a map and a connection id, so no host call is recorded for it.
  RTCRtpReceiverNative receiver =
      RTCRtpReceiverNative::fromMap({{"receiverId", "R1"}, {"track", track}}, "PC");
  ASSERT_TRUE(runTask(receiver.getStats()));
  auto transceiver =
      runTask(pc->addTransceiver(std::nullopt, "audio", {{"direction", "recvonly"}}));
  ASSERT_TRUE(transceiver);
  EXPECT_EQ(transceiver->sender().senderId(), "S2");
  const QVariantList vp8{QVariantMap{{"mimeType", "video/VP8"}, {"clockRate", 90000}}};
  ASSERT_TRUE(runTask(transceiver->setCodecPreferences(vp8)));
  EXPECT_EQ(runTask(pc->getSignalingState()), BridgeResult<QString>("have-local-offer"));
  // Read from what the previous call stored. The list below has a single getSignalingState, which
  // shows that this getter does not ask the host.
  EXPECT_EQ(pc->signalingState(), "have-local-offer");
  auto remote = runTask(pc->getRemoteDescription());
  ASSERT_TRUE(remote && remote->has_value());
  EXPECT_EQ((*remote)->type, "answer");
  ASSERT_TRUE(runTask(pc->setConfiguration({{"iceTransportPolicy", "relay"}})));
  ASSERT_TRUE(runTask(RTCFactoryNative::disposeTrack("T1")));

  // What went out, in order: each call with its object's ids.
  const struct {
    const char* method;
    QVariantMap arguments;
  } sent[] = {
      {"rtpSenderSetParameters",
       {{"peerConnectionId", "PC"}, {"rtpSenderId", "S1"}, {"parameters", capped}}},
      {"rtpSenderReplaceTrack",
       {{"peerConnectionId", "PC"}, {"rtpSenderId", "S1"}, {"trackId", QVariant()}}},
      {"getStats", {{"peerConnectionId", "PC"}}},
      {"getStats", {{"peerConnectionId", "PC"}, {"trackId", "T1"}}},
      {"addTransceiver",
       {{"peerConnectionId", "PC"},
        {"mediaType", "audio"},
        {"transceiverInit", QVariantMap{{"direction", "recvonly"}}}}},
      {"setCodecPreferences",
       {{"peerConnectionId", "PC"}, {"transceiverId", "0"}, {"codecs", vp8}}},
      {"getSignalingState", {{"peerConnectionId", "PC"}}},
      {"getRemoteDescription", {{"peerConnectionId", "PC"}}},
      {"setConfiguration",
       {{"peerConnectionId", "PC"},
        {"configuration", QVariantMap{{"iceTransportPolicy", "relay"}}}}},
      {"trackDispose", {{"trackId", "T1"}}},
  };
  const auto& calls = host_.calls();
  ASSERT_GE(calls.size(), qsizetype(std::size(sent)));
  // Only the tail is compared. The initialise, the connection's creation and getSenders come ahead
  // of the ten calls listed, so with 13 recorded calls the comparison starts at index 3. The
  // ASSERT_GE before it keeps this index from going negative.
  const qsizetype first = calls.size() - qsizetype(std::size(sent));
  for (qsizetype i = 0; i < qsizetype(std::size(sent)); ++i) {
    // Position counts as well as content: an extra call anywhere in the run would shift the tail
    // and fail the entries before it.
    EXPECT_EQ(calls[first + i].first, sent[i].method) << i;
    EXPECT_EQ(calls[first + i].second, sent[i].arguments) << sent[i].method;
  }

  // A host error names the proxy and its operation.
  const struct {
    const char* method;
    // The operations return results of different value types. Each entry drops the value and
    // passes on just the error, so that one table and one loop can serve them all.
    std::function<BridgeResult<void>()> run;
    const char* text;
  } failures[] = {
      {"rtpSenderSetParameters",
       [&] {
         auto r = runTask(sender.setParameters(capped));
         return r ? BridgeResult<void>() : BridgeResult<void>(std::unexpect, r.error());
       },
       "Unable to RTCRtpSenderNative::setParameters: no sender"},
      {"rtpSenderReplaceTrack", [&] { return runTask(sender.replaceTrack(std::nullopt)); },
       "Unable to RTCRtpSenderNative::replaceTrack: no sender"},
      {"getStats",
       [&] {
         auto r = runTask(receiver.getStats());
         return r ? BridgeResult<void>() : BridgeResult<void>(std::unexpect, r.error());
       },
       "Unable to RTCRtpReceiverNative::getStats: no sender"},
      {"setCodecPreferences", [&] { return runTask(transceiver->setCodecPreferences(vp8)); },
       "Unable to RTCRtpTransceiver::setCodecPreferences: no sender"},
      {"getSenders",
       [&] {
         auto r = runTask(pc->getSenders());
         return r ? BridgeResult<void>() : BridgeResult<void>(std::unexpect, r.error());
       },
       "Unable to RTCPeerConnection::getSenders: no sender"},
  };
  for (const auto& f : failures) {
    // The success registered earlier is replaced right before the call, so the same proxies that
    // worked above now fail. The code "failed" must not show, since a message is given.
    host_.reply(f.method, HostReply::failure("failed", "no sender"));
    const BridgeResult<void> r = f.run();
    ASSERT_FALSE(r) << f.method;
    EXPECT_EQ(r.error(), f.text);
  }
}

}  // namespace

// Devices: the list as the host gives it, the host's refusal named, an output chosen by its id,
// and the device-change callback run on the host's event.
TEST_F(BridgeProxies, DevicesAreListedChosenAndTheirChangesCalledBack) {
  host_.reply("getSources", HostReply::success(QVariantMap{
                                {"sources", QVariantList{QVariantMap{{"deviceId", "mic-1"},
                                                                     {"groupId", "g1"},
                                                                     {"kind", "audioinput"},
                                                                     {"label", "Headset"}},
                                                         QVariantMap{{"deviceId", "out-1"},
                                                                     {"groupId", "g1"},
                                                                     {"kind", "audiooutput"},
                                                                     {"label", "Headset"}}}}}));
  const auto devices = runTask(MediaDeviceNative::enumerateDevices());
  // The streamed part of an assertion is evaluated only when it fails, so error() is not read from
  // a result that holds a value.
  ASSERT_TRUE(devices) << devices.error().toStdString();
  // The fields are id, group, kind and label, in the host's order. Both kinds are kept and nothing
  // is merged, though the two entries share a group and a label.
  EXPECT_EQ(*devices, (QList<MediaDeviceInfo>{{"mic-1", "g1", "audioinput", "Headset"},
                                              {"out-1", "g1", "audiooutput", "Headset"}}));
  EXPECT_EQ(host_.calls().last(), (QPair<QString, QVariantMap>{"getSources", QVariantMap{}}));

  host_.reply("getSources", HostReply::failure("getSourcesFailed", "no audio module"));
  const auto refused = runTask(MediaDeviceNative::enumerateDevices());
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "Unable to getSources: no audio module");

  host_.reply("selectAudioOutput", HostReply::success());
  const auto chosen = runTask(Helper::selectAudioOutput("out-1"));
  ASSERT_TRUE(chosen);
  // The host's reply was empty, so the id in the result does not come from it but from the
  // application's side.
  EXPECT_EQ(chosen->deviceId, "out-1");
  EXPECT_EQ(host_.calls().last(),
            (QPair<QString, QVariantMap>{"selectAudioOutput", {{"deviceId", "out-1"}}}));
  host_.reply("selectAudioInput",
              HostReply::failure("selectAudioInputFailed", "Error: deviceId not found!"));
  const auto input = runTask(MediaDeviceNative::selectAudioInput("gone"));
  ASSERT_FALSE(input);
  // This operation hands on the host's message as it is, without the "Unable to" prefix that
  // enumerateDevices puts before its own.
  EXPECT_EQ(input.error(), "Error: deviceId not found!");

  int changes = 0;
  // The instance is shared and outlives the test, while the lambda holds a reference to a local.
  // It is cleared at the end so that a later event cannot write to a variable that is gone.
  MediaDeviceNative::instance().ondevicechange = [&changes] { ++changes; };
  host_.postEvent("FlutterWebRTC.Event", {{"event", "onDeviceChange"}});
  // Another event on the same channel: the handler has to go by the event's name. The wait asks
  // for exactly one change, not at least one.
  host_.postEvent("FlutterWebRTC.Event", {{"event", "onLogData"}, {"data", "x"}});
  EXPECT_TRUE(waitUntil([&] { return changes == 1; }));
  MediaDeviceNative::instance().ondevicechange = nullptr;
}

// A goes to the audio list, V and X to the video list. Removing V leaves X, and removing an id
// that is in neither list changes nothing, so tracks() yields A, X.
TEST(BridgeStreams, AddingAndRemovingTracksChangesOnlyTheStreamsOwnLists) {
  MediaStreamNative stream{"S", "local", {}, {}};
  stream.addTrack({"A", "", "audio"});
  stream.addTrack({"V", "", "video"});
  stream.addTrack({"X", "", "data"});
  EXPECT_EQ(stream.audioTracks.size(), 1);
  ASSERT_EQ(stream.videoTracks.size(), 2) << "any kind but audio goes to the video list";
  stream.removeTrack("V");
  stream.removeTrack("missing");
  QStringList ids;
  for (const auto& t : stream.tracks()) ids.append(t.id);
  EXPECT_EQ(ids, (QStringList{"A", "X"})) << "audio tracks first, then video";
}

// The refusals are returned directly, with no task to run and no host set up. They do not depend
// on the arguments: a zoom factor, a point and an absent point all get the same kind of answer.
TEST(BridgeCamera, ZoomFocusAndExposureSayTheyAreForPhones) {
  const auto zoom = CameraUtils::setZoom("T", 2.0);
  const auto focus = CameraUtils::setFocusPoint("T", QPointF(0.5, 0.5));
  const auto exposure = CameraUtils::setExposurePoint("T", std::nullopt);
  ASSERT_FALSE(zoom);
  ASSERT_FALSE(focus);
  ASSERT_FALSE(exposure);
  EXPECT_EQ(zoom.error(), "setZoom only support for mobile devices!");
  EXPECT_EQ(focus.error(), "setFocusPoint only support for mobile devices!");
  EXPECT_EQ(exposure.error(), "setExposurePoint only support for mobile devices!");
}
