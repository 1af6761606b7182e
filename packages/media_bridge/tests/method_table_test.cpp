// The host's method table: its names, the error forms it answers, and calls that must not crash.
#include <gtest/gtest.h>

#include "media_bridge/host/flutter_webrtc_plugin.h"
#include "media_bridge/host/media_capture.h"
#include "support/async.h"

namespace {

// Sends named methods to the plugin's host side through a HostMessenger and checks the replies:
// values, error codes and messages, or no implementation at all. The fixture owns one messenger
// and one plugin, which gtest builds afresh for each TEST_F, so connections and tracks do not
// carry over between tests. A test usually gets an id from one call, such as createPeerConnection
// or getUserMedia, and passes it to the next. Where a reply alone proves too little, it looks the
// track up in the plugin. The fake camera test builds its own pair because it needs different
// settings.
class MethodTable : public ::testing::Test {
protected:
  HostReply call(const QString& method, const QVariantMap& arguments = {}) {
    return runTask(messenger_.call(HostMessenger::Side::Host,
                                   QStringLiteral("FlutterWebRTC.Method"), method, arguments));
  }
  // A reply that holds no such map gives an empty string here rather than a failure, so a test
  // that depends on the id has to check it.
  QString newConnection() {
    return call("createPeerConnection").value.toMap().value("peerConnectionId").toString();
  }
  // Must stay declared before plugin_, which is constructed from it. Members are destroyed in
  // reverse order, so the plugin also goes first.
  HostMessenger messenger_;
  FlutterWebRTCPlugin plugin_{messenger_, MediaBridgeSettings{true, {QStringLiteral("127.0.0.1")}}};
};

TEST_F(MethodTable, NamesEveryMethodOnceInTheOrderItTestsThem) {
  // The table is compared as data and no method is called, so adding, removing or moving an entry
  // means updating the count and perhaps the neighbours named below.
  const QStringList& names = FlutterWebRTCPlugin::methodNames();
  EXPECT_EQ(names.size(), 103);
  // Group boundaries, in the table's order.
  const QStringList boundaries{"mediaStreamGetTracks",
                               "createOffer",
                               "getStats",
                               "createDataChannel",
                               "dataChannelClose",
                               "streamDispose",
                               "trackDispose",
                               "restartIce",
                               "peerConnectionDispose",
                               "createVideoRenderer",
                               "videoPlatformViewRendererDispose",
                               "mediaStreamTrackHasTorch",
                               "mediaStreamTrackSwitchCamera",
                               "setVolume",
                               "setMicrophoneMute",
                               "getLocalDescription",
                               "getTransceivers",
                               "getDesktopSources",
                               "getRtpSenderCapabilities",
                               "getSignalingState",
                               "getConnectionState",
                               "setLogSeverity"};
  // indexOf gives -1 for a name that is not in the table. From the second boundary on, a missing
  // name therefore fails as the right side of its pair, because no index on the left is below -1.
  for (qsizetype i = 1; i < boundaries.size(); ++i)
    EXPECT_LT(names.indexOf(boundaries[i - 1]), names.indexOf(boundaries[i]))
        << boundaries[i].toStdString();
  // A set drops duplicates, so the sizes agree just when no name occurs twice. With one repeated
  // name the set would hold 102 against 103.
  EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size());
  EXPECT_EQ(names.first(), "initialize");
  // Requires direct neighbours, not just the right order. If setMicrophoneMuted were missing, -1 +
  // 1 would give 0, which is the place of initialize, and the check would still fail.
  EXPECT_EQ(names.indexOf("setMicrophoneMuted") + 1,
            names.indexOf("frameCryptorFactoryCreateFrameCryptor"));
  EXPECT_EQ(names.last(), "dataPacketCryptorDispose");
}

TEST_F(MethodTable, TheThreeErrorFormsAndTheUnknownMethod) {
  const QString pc = newConnection();
  // Stops the test here because many cases below embed this id. With an empty one they would not
  // reach the track, sender or stream lookup they are meant to test.
  ASSERT_EQ(pc.size(), 36);
  EXPECT_EQ(pc, pc.toUpper());
  // One refused call with the exact code and message it must produce. The code is not always the
  // method name plus "Failed", so it is written out for each case.
  struct Case {
    QString method;
    QVariantMap arguments;
    QString code;
    QString message;  // null: no message
  };
  // The first three cases name an unknown connection. Most later ones pass the real id so that the
  // failure comes from the next thing looked up or from a bad argument. Texts are compared
  // character for character, including capitals and the trailing space in "Error ".
  const QList<Case> cases{
      {"createOffer",
       {{"peerConnectionId", "nope"}},
       "createOfferFailed",
       "Error: peerConnection not found!"},
      {"createDataChannel",
       {{"peerConnectionId", "nope"}, {"label", "x"}},
       "createDataChannelFailed",
       "Error: peerConnection not found!"},
      {"restartIce",
       {{"peerConnectionId", "nope"}},
       "restartIce: peerConnection is nil",
       QString()},
      {"getStats", {{"peerConnectionId", pc}, {"trackId", "nobody"}}, "GetStatsFailed", "Error "},
      {"addStream",
       {{"peerConnectionId", pc}, {"streamId", "nope"}},
       "addStreamFailed",
       "Error: peerConnection or mediaStream not found!"},
      {"addTrack",
       {{"peerConnectionId", pc}, {"trackId", "nope"}},
       "addTrackFailed",
       "Error: track not found!"},
      {"removeTrack",
       {{"peerConnectionId", pc}, {"senderId", "nope"}},
       "removeTrackFailed",
       "Error: sender not found!"},
      {"addTransceiver",
       {{"peerConnectionId", pc}, {"transceiverInit", QVariantMap{}}},
       "addTransceiverFailed",
       "Error: Incomplete parameters!"},
      {"rtpTransceiverSetDirection",
       {{"peerConnectionId", pc}, {"transceiverId", "9"}},
       "rtpTransceiverSetDirectionFailed",
       "Error: transcevier not found!"},
      {"mediaStreamAddTrack",
       {{"streamId", "nope"}},
       "mediaStreamAddTrack: Stream is nil",
       QString()},
      {"mediaStreamTrackSetZoom", {{"trackId", "nope"}}, "Track is nil", QString()},
      {"dataChannelGetBufferedAmount",
       {{"peerConnectionId", pc}, {"dataChannelId", "nope"}},
       "dataChannelGetBufferedAmountFailed",
       "Error: dataChannel not found or not opened!"},
      {"setMicrophoneMuteMode",
       {{"mode", "unknown"}},
       "setMicrophoneMuteMode failed",
       "Error: invalid mute mode: unknown"},
      {"setMicrophoneMuted",
       {{"muted", "yes"}},
       "setMicrophoneMuted failed",
       "Error: muted is required"},
  };
  for (const Case& c : cases) {
    const HostReply reply = call(c.method, c.arguments);
    // The error fields mean something only in an error reply, so any other kind ends the test,
    // while a wrong code or message lets the remaining cases run.
    ASSERT_EQ(reply.kind, HostReply::Kind::Error) << c.method.toStdString();
    EXPECT_EQ(reply.error.code, c.code) << c.method.toStdString();
    EXPECT_EQ(reply.error.message, c.message) << c.method.toStdString();
    // QString treats a null and an empty string as equal, so the comparison above cannot tell "no
    // message" from an empty message. This one can.
    EXPECT_EQ(reply.error.message.isNull(), c.message.isNull()) << c.method.toStdString();
  }
  // An unknown name is answered with a kind of its own, not with an error that carries a code.
  EXPECT_EQ(call("noSuchMethod").kind, HostReply::Kind::NotImplemented);
}

TEST_F(MethodTable, ZoomOnAMicrophoneNamesItsClassAndADisposedConnectionIsGone) {
  const HostReply media = call("getUserMedia", {{"constraints", QVariantMap{{"audio", true}}}});
  ASSERT_TRUE(media.isValue());
  const QString microphone =
      media.value.toMap().value("audioTracks").toList().value(0).toMap().value("id").toString();
  // The track exists but is audio, so the lookup succeeds and the refusal is about its class. An
  // id that is not found gives "Track is nil" instead, as the error table above shows.
  const HostReply zoom =
      call("mediaStreamTrackSetZoom", {{"trackId", microphone}, {"zoomLevel", 2.0}});
  EXPECT_EQ(zoom.error.code, "Track is class of LocalAudioTrack");
  EXPECT_TRUE(zoom.error.message.isNull());

  const QString pc = newConnection();
  EXPECT_EQ(call("getSignalingState", {{"peerConnectionId", pc}}).value.toMap().value("state"),
            "stable");
  // Close is sent twice and dispose follows on the closed connection. All three must answer with a
  // value, so callers may repeat the teardown.
  EXPECT_TRUE(call("peerConnectionClose", {{"peerConnectionId", pc}}).isValue());
  EXPECT_TRUE(call("peerConnectionClose", {{"peerConnectionId", pc}}).isValue());
  EXPECT_TRUE(call("peerConnectionDispose", {{"peerConnectionId", pc}}).isValue());
  // After dispose the id is no longer found, so a query fails while another dispose of the same id
  // still succeeds.
  const HostReply after = call("getSignalingState", {{"peerConnectionId", pc}});
  EXPECT_EQ(after.error.code, "getSignalingStateFailed");
  EXPECT_EQ(after.error.message, "Error: peerConnection not found!");
  EXPECT_TRUE(call("peerConnectionDispose", {{"peerConnectionId", pc}}).isValue());
}

TEST_F(MethodTable, StreamDisposeAnswersOnceForAStreamWithSeveralCameras) {
  const HostReply media =
      call("getUserMedia",
           {{"constraints", QVariantMap{{"audio", true}, {"video", QVariantMap{{"width", 320}}}}}});
  ASSERT_TRUE(media.isValue()) << media.describe().toStdString();
  const QVariantMap stream = media.value.toMap();
  const QString streamId = stream.value("streamId").toString();
  // A second camera track joins the same stream.
  const HostReply second = call("getUserMedia", {{"constraints", QVariantMap{{"video", true}}}});
  const QString camera =
      second.value.toMap().value("videoTracks").toList().value(0).toMap().value("id").toString();
  // The stream now holds a microphone and two cameras, the second of which came from a different
  // getUserMedia call. An implementation that replied per track would answer more than once.
  ASSERT_TRUE(call("mediaStreamAddTrack", {{"streamId", streamId}, {"trackId", camera}}).isValue());
  int replies = 0;
  // Uses send with a callback instead of call, because the callback can count replies while call
  // hands back a single one.
  messenger_.send(HostMessenger::Side::Host, "FlutterWebRTC.Method", "streamDispose",
                  QVariantMap{{"streamId", streamId}}, [&](const HostReply& r) {
                    EXPECT_TRUE(r.isValue());
                    ++replies;
                  });
  waitUntil([&] { return replies > 0; });
  // The condition is never true, so this waits out the whole timeout of 200 and gives a surplus
  // reply time to arrive before the count is checked.
  waitUntil([] { return false; }, 200);
  EXPECT_EQ(replies, 1);
  // Disposing the stream also releases the camera that was added to it later, so the plugin no
  // longer knows its id.
  EXPECT_EQ(plugin_.localTrack(camera), nullptr);
  EXPECT_TRUE(call("streamDispose", {{"streamId", streamId}}).isValue()) << "an id not held";
}

TEST_F(MethodTable, WrongTypedArgumentsNeverCrash) {
  const QString pc = newConnection();
  // Covers an invalid variant, a number, a string, a list, a map, raw bytes and a bool. The byte
  // array needs its explicit length because its first byte is zero, which would otherwise end it
  // at once.
  const QList<QVariant> oddValues{QVariant(),
                                  QVariant(7),
                                  QVariant(QStringLiteral("x")),
                                  QVariant(QVariantList{1, "a"}),
                                  QVariant(QVariantMap{{"k", 1}}),
                                  QVariant(QByteArray("\x00\xff", 2)),
                                  QVariant(true)};
  // Walks the table itself, so a newly added method is covered without a change here. With 103
  // names, one skipped and seven values, this makes 102 * 7 = 714 calls.
  for (const QString& method : FlutterWebRTCPlugin::methodNames()) {
    if (method == QLatin1String("getUserMedia")) continue;  // starts capture; checked elsewhere
    for (const QVariant& odd : oddValues) {
      // The connection id is not among the keys below and keeps its proper type. Every listed key
      // gets the same odd value, and a key not listed, such as volume, is simply absent.
      QVariantMap arguments{{"peerConnectionId", pc}};
      for (const char* key : {"constraints", "configuration",   "description",   "candidate",
                              "trackId",     "streamId",        "dataChannelId", "data",
                              "type",        "options",         "parameters",    "streamIds",
                              "rtpSenderId", "transceiverId",   "codecs",        "kind",
                              "label",       "dataChannelDict", "muted",         "mode",
                              "severity"})
        arguments.insert(QLatin1String(key), odd);
      const HostReply reply = call(method, arguments);
      // A value, an error or "not implemented" will all do. What matters is that the plugin's
      // handler is still there to answer after each call.
      EXPECT_NE(reply.kind, HostReply::Kind::MissingHandler) << method.toStdString();
    }
  }
}

}  // namespace

namespace {

TEST_F(MethodTable, DevicesAreListedCamerasFirstAndOnlyListedAudioDevicesAreChosen) {
  const QVariantList sources = call("getSources").value.toMap().value("sources").toList();
  QStringList kinds;
  for (const QVariant& s : sources) kinds.append(s.toMap().value("kind").toString());
  // Compares the whole list, so the order, the number of devices and the two audio inputs are all
  // fixed.
  EXPECT_EQ(kinds, (QStringList{"videoinput", "audioinput", "audioinput", "audiooutput"}));
  EXPECT_EQ(sources.value(0).toMap().value("facing"), "unspecified");
  struct Case {
    const char* method;
    const char* deviceId;
    bool chosen;
  };
  // Choosing the same microphone twice must succeed both times. The speaker is a listed device, as
  // the output case shows, but it is refused as an input, so the search goes by direction as well
  // as by id.
  const QList<Case> cases{{"selectAudioInput", "fake-microphone", true},
                          {"selectAudioInput", "fake-microphone", true},
                          {"selectAudioInput", "fake-speaker", false},
                          {"selectAudioOutput", "fake-speaker", true},
                          {"selectAudioOutput", "nowhere", false}};
  for (const Case& c : cases) {
    const HostReply reply = call(c.method, {{"deviceId", c.deviceId}});
    EXPECT_EQ(reply.isValue(), c.chosen) << c.method << " " << c.deviceId;
    if (!c.chosen) {
      // The code is built from the method's name, for example "selectAudioInputFailed".
      EXPECT_EQ(reply.error.code, QString::fromLatin1(c.method) + "Failed");
      EXPECT_EQ(reply.error.message, "Error: deviceId not found!");
    }
  }
}

}  // namespace

namespace {

TEST_F(MethodTable, CameraControlsAnswerAsLinuxCamerasCanAndASwitchKeepsTheTrackLive) {
  const HostReply media =
      call("getUserMedia",
           {{"constraints",
             QVariantMap{{"video",
                          QVariantMap{{"width", 320}, {"height", 240}, {"facingMode", "user"}}}}}});
  ASSERT_TRUE(media.isValue()) << media.describe().toStdString();
  const QString camera =
      media.value.toMap().value("videoTracks").toList().value(0).toMap().value("id").toString();
  struct Case {
    const char* method;
    QVariantMap arguments;
    QString code;
    QString message;
  };
  // The track id is left out here and added in the loop, since all four cases act on the same
  // camera.
  const QList<Case> refusals{
      {"mediaStreamTrackSetTorch",
       {{"torch", true}},
       "mediaStreamTrackSetTorchFailed",
       "device does not support torch"},
      {"mediaStreamTrackSetZoom",
       {{"zoomLevel", 2.0}},
       "mediaStreamTrackSetZoomFailed",
       "Not supported on Linux"},
      {"mediaStreamTrackSetFocusMode",
       {{"focusMode", "auto"}},
       "mediaStreamTrackSetFocusModeFailed",
       "Not supported on Linux"},
      {"mediaStreamTrackSetExposurePoint",
       {{"exposurePoint", QVariantMap{{"x", 0.5}, {"y", 0.5}}}},
       "mediaStreamTrackSetExposurePointFailed",
       "Not supported on Linux"},
  };
  // Takes a copy because the list is const and the track id is inserted into the arguments.
  for (Case c : refusals) {
    c.arguments.insert("trackId", camera);
    const HostReply reply = call(c.method, c.arguments);
    EXPECT_EQ(reply.error.code, c.code) << c.method;
    EXPECT_EQ(reply.error.message, c.message) << c.method;
  }
  // Asking about the torch is a valid question with the answer false, whereas setting it is
  // refused with an error.
  EXPECT_EQ(call("mediaStreamTrackHasTorch", {{"trackId", camera}}).value, false);

  // Asked with the front camera ("user"): switching leaves it, and the next switch comes back.
  LocalMediaTrack* track = plugin_.localTrack(camera);
  // The pointer is kept to prove below that switching reuses this very object, so that holders of
  // the track need not look it up again.
  ASSERT_NE(track, nullptr);
  for (const bool front : {false, true}) {
    const HostReply reply = call("mediaStreamTrackSwitchCamera", {{"trackId", camera}});
    ASSERT_TRUE(reply.isValue()) << reply.describe().toStdString();
    // The reply tells whether the front camera is now in use: false after the first switch, true
    // after the second.
    EXPECT_EQ(reply.value, front);
    // The same track, capturing again at the size it was asked for.
    EXPECT_EQ(plugin_.localTrack(camera), track);
    EXPECT_EQ(track->settings().value("width"), 320);
    ASSERT_TRUE(waitUntil([&] { return track->capturedLevel() > 0; }, 5000));
  }
}

}  // namespace

// Enabling or setting the volume of a track that is not (or no longer) here is no error: the
// track may have gone with its connection while the call was ending.
TEST_F(MethodTable, AnUnknownTracksEnableAndVolumeAnswerNothing) {
  const QString pc = newConnection();
  // Each method runs once with the track id alone and once with a live connection named too. The
  // track is unknown in both.
  const QList<std::pair<QString, QVariantMap>> cases{
      {"mediaStreamTrackSetEnable", {{"trackId", "nope"}, {"enabled", false}}},
      {"mediaStreamTrackSetEnable",
       {{"trackId", "nope"}, {"enabled", true}, {"peerConnectionId", pc}}},
      {"setVolume", {{"trackId", "nope"}, {"volume", 0.5}}},
      {"setVolume", {{"trackId", "nope"}, {"volume", 0.5}, {"peerConnectionId", pc}}}};
  for (const auto& [method, arguments] : cases) {
    const HostReply reply = call(method, arguments);
    // The same id "nope" makes mediaStreamTrackSetZoom fail with "Track is nil", so this leniency
    // belongs to these methods and not to track lookup in general.
    EXPECT_EQ(reply.kind, HostReply::Kind::Value) << method.toStdString();
    EXPECT_TRUE(reply.error.code.isEmpty()) << method.toStdString();
  }
}

// The fake camera told one format offers it alone: a call asking for high definition at 30
// frames/s captures at that size and rate.
TEST(FakeCamera, ToldOneFormatCapturesAtItWhateverTheCallAsks) {
  HostMessenger messenger;
  // The size and rate at the end of the settings are the single format the camera offers. The
  // fixture's settings leave them out.
  FlutterWebRTCPlugin plugin{
      messenger, MediaBridgeSettings{true, {QStringLiteral("127.0.0.1")}, QSize(320, 180), 10}};
  // The first call states no wishes and the second asks for 1280x720 at 30. Both must end at
  // 320x180 and 10, so the request is neither honoured nor refused.
  for (const QVariant& video :
       {QVariant(true),
        QVariant(QVariantMap{{"width", 1280}, {"height", 720}, {"frameRate", 30}})}) {
    const HostReply media = runTask(messenger.call(
        HostMessenger::Side::Host, QStringLiteral("FlutterWebRTC.Method"), "getUserMedia",
        QVariantMap{{"constraints", QVariantMap{{"video", video}}}}));
    ASSERT_TRUE(media.isValue()) << media.describe().toStdString();
    const QVariantMap track = media.value.toMap().value("videoTracks").toList().value(0).toMap();
    LocalMediaTrack* camera = plugin.localTrack(track.value("id").toString());
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->settings().value("width"), 320);
    EXPECT_EQ(camera->settings().value("height"), 180);
    EXPECT_EQ(camera->settings().value("frameRate"), 10);
    // The settings alone could be right without a picture, so this also waits for the camera to
    // deliver something.
    EXPECT_TRUE(waitUntil([&] { return camera->capturedLevel() > 0; }, 5000));
  }
}
