// The room's media transports against the test server's webrtcbin end, over the bridge of this
// process with fake devices and ICE on 127.0.0.1.
#include "live_kit/e2ee_manager.h"
#include "live_kit/room.h"
#include "media_bridge/host/peer_connection.h"

#include <QRegularExpression>

#include "bridge_fixture.h"
#include "support/async.h"
#include "support/held_host_calls.h"
#include "support/livekit_media.h"

using live_kit::Room;

namespace {

class RoomMedia : public BridgeInProcess {
protected:
  void closeBeforeTheBridge() override { media_.reset(); }
  bool join(Room& room, const QString& identity) {
    return runTask(room.connect(server_.url(), server_.token("r1", identity, identity)), 10000);
  }
  const livekit::TrackInfo* serverTrack(const QString& identity, livekit::TrackSource source) {
    const auto* p = server_.participant(identity);
    if (!p) return nullptr;
    for (const auto& t : p->tracks)
      if (t.source() == source) return &t;
    return nullptr;
  }

  // The RTP packets a published track's sender has sent so far (-1 when unknown).
  // Over every stream of the track (one per layer).
  static qint64 packetsSent(Room& room, const QString& trackSid) {
    const auto stats = runTask(room.senderStats(trackSid), 5000);
    if (!stats) return -1;
    qint64 sent = -1;
    for (const QVariant& report : *stats) {
      const QVariantMap m = report.toMap();
      if (m.value("type") == QLatin1String("outbound-rtp"))
        sent = qMax(sent, qint64(0)) + m.value("values").toMap().value("packets-sent").toLongLong();
    }
    return sent;
  }
  // Packets the sender sends in a second.
  static qint64 packetsInASecond(Room& room, const QString& trackSid) {
    const qint64 before = packetsSent(room, trackSid);
    waitUntil([] { return false; }, 1000);
    const qint64 after = packetsSent(room, trackSid);
    return after - before;
  }
  // The published camera's encoder of its full picture is held to the cap, and the server decodes
  // that picture.
  void fullPictureArrives(const Room& room, const QString& identity) {
    PeerConnection* pc = plugin_->peerConnection(room.publisherConnectionId());
    ASSERT_NE(pc, nullptr);
    ASSERT_FALSE(room.localTracks().isEmpty());
    EXPECT_EQ(pc->encoderBitrate(room.localTracks()[0].senderId), 1'700'000);
    const QString trackId = room.localTracks()[0].track.id;
    EXPECT_TRUE(waitUntil(
        [&] {
          const auto seen = media_->receivedVideo(identity, trackId);
          return seen.frames >= 5 && seen.size == QSize(1280, 720);
        },
        15000))
        << media_->receivedVideo(identity, trackId).frames << " pictures, the last "
        << media_->receivedVideo(identity, trackId).size.width() << " wide";
  }
  static bool sending(const Room& room, const QString& trackSid) {
    for (const auto& t : room.localTracks())
      if (t.sid == trackSid) return t.sending;
    return false;
  }

  std::unique_ptr<LiveKitTestMedia> media_ = std::make_unique<LiveKitTestMedia>(server_);
};

}  // namespace

TEST_F(RoomMedia, TheMicrophoneAndCameraArePublishedAndMutedOnTheServer) {
  auto e2ee = runTask(live_kit::E2eeManager::create("room-key"), 10000);
  ASSERT_TRUE(e2ee);
  Room room;
  room.e2ee = e2ee->manager;
  ASSERT_TRUE(join(room, "u1~a"));
  auto mic = runTask(room.setMicrophoneEnabled(true), 20000);
  ASSERT_TRUE(mic) << mic.error().toStdString();
  auto camera = runTask(room.setCameraEnabled(true), 20000);
  ASSERT_TRUE(camera) << camera.error().toStdString();

  ASSERT_TRUE(waitUntil([&] { return media_->received("u1~a").size() == 2; }, 15000))
      << media_->received("u1~a").join(',').toStdString();
  EXPECT_TRUE(media_->received("u1~a").contains("audio"));
  EXPECT_TRUE(media_->received("u1~a").contains("video"));
  EXPECT_EQ(room.publisherState(), "connected");
  ASSERT_EQ(room.localTracks().size(), 2);
  const auto* serverMic = serverTrack("u1~a", livekit::MICROPHONE);
  ASSERT_NE(serverMic, nullptr);
  EXPECT_EQ(serverMic->encryption(), livekit::Encryption::GCM) << "AddTrack says how it is sealed";
  EXPECT_EQ(QString::fromStdString(serverMic->sid()), room.localTracks()[0].sid);
  // Each published track is sealed on its way out.
  for (const auto& t : room.localTracks())
    EXPECT_TRUE(waitUntil(
        [&] { return room.cryptorStates().value(t.sid) == FrameCryptorState::FrameCryptorStateOk; },
        10000))
        << t.sid.toStdString();

  // Muting flips the publication on the server; a second "off" changes nothing more.
  for (bool on : {false, false, true}) {
    ASSERT_TRUE(runTask(room.setMicrophoneEnabled(on), 10000));
    ASSERT_TRUE(
        waitUntil([&] { return serverTrack("u1~a", livekit::MICROPHONE)->muted() == !on; }, 5000));
    EXPECT_EQ(room.isEnabled(livekit::MICROPHONE), on);
  }
  EXPECT_EQ(room.localTracks().size(), 2) << "muting never publishes again";
}

TEST_F(RoomMedia, AScriptedParticipantsVideoArrivesOnTheSubscriberWithItsTrack) {
  ASSERT_TRUE(runTask(media_->addScriptedMedia("r1", "u2~b", "Bob", true), 10000));
  Room room;
  ASSERT_TRUE(join(room, "u1~a"));
  ASSERT_TRUE(waitUntil(
      [&] {
        const auto bob = room.remoteParticipant("u2~b");
        if (!bob) return false;
        int withMedia = 0;
        for (const auto& t : bob->tracks) withMedia += t.stream.has_value();
        return withMedia == 2;
      },
      15000));
  EXPECT_EQ(room.subscriberState(), "connected");
  const auto bob = room.remoteParticipant("u2~b");
  for (const auto& t : bob->tracks) {
    ASSERT_TRUE(t.stream);
    EXPECT_EQ(t.stream->streamId, bob->sid + "|" + t.sid);
    EXPECT_EQ(
        t.type == livekit::VIDEO ? t.stream->videoTracks.size() : t.stream->audioTracks.size(), 1);
  }
  // Leaving closes both transports and forgets the media.
  room.disconnect();
  EXPECT_EQ(room.subscriberState(), "");
  EXPECT_TRUE(room.localTracks().isEmpty());
}

TEST_F(RoomMedia, AVideoNobodyReceivesIsNotEncodedUntilSomeoneLooksAtIt) {
  server_.dynacast = true;
  Room ann;
  ann.dynacast = true;
  ASSERT_TRUE(join(ann, "u1~a"));
  const auto camera = runTask(ann.setCameraEnabled(true), 20000);
  ASSERT_TRUE(camera) << camera.error().toStdString();
  ASSERT_EQ(ann.localTracks().size(), 1);
  const QString sid = ann.localTracks()[0].sid;
  // Sent in layers, every one of which pauses while nobody looks.
  ASSERT_EQ(ann.localTracks()[0].layerRids, QStringList({"q", "h", "f"}));
  ASSERT_TRUE(waitUntil([&] { return ann.publisherState() == "connected"; }, 15000));

  // Alone in the room: the server says nobody wants the video, and the encoder gets no frames.
  ASSERT_TRUE(waitUntil([&] { return !sending(ann, sid); }, 5000));
  EXPECT_LE(packetsInASecond(ann, sid), 2) << "a paused video sends nothing";

  // Bob joins and takes every track: the video flows.
  Room bob;
  ASSERT_TRUE(join(bob, "u2~b"));
  ASSERT_TRUE(waitUntil([&] { return sending(ann, sid); }, 5000));
  EXPECT_GT(packetsInASecond(ann, sid), 10);

  // Bob's view of it goes away (adaptive stream): the server hears so, and Ann pauses again.
  const auto settingsAtServer = [&] {
    return server_.participant("u2~b")->trackSettings.value(sid);
  };
  const auto settingsSent = [&] {
    int n = 0;
    for (const auto& r : server_.participant("u2~b")->requests)
      n += r.message_case() == livekit::SignalRequest::kTrackSetting;
    return n;
  };
  bob.setTrackShown(sid, {});
  ASSERT_TRUE(waitUntil([&] { return settingsAtServer().disabled(); }, 5000));
  ASSERT_TRUE(waitUntil([&] { return !sending(ann, sid); }, 5000));

  // A view of 640 x 360 asks for that size, once however often it is said.
  bob.setTrackShown(sid, QSize(640, 360));
  bob.setTrackShown(sid, QSize(640, 360));
  ASSERT_TRUE(waitUntil([&] { return !settingsAtServer().disabled(); }, 5000));
  EXPECT_EQ(settingsAtServer().width(), 640u);
  EXPECT_EQ(settingsAtServer().height(), 360u);
  EXPECT_EQ(settingsSent(), 2);
  ASSERT_TRUE(waitUntil([&] { return sending(ann, sid); }, 5000));
  EXPECT_GT(packetsInASecond(ann, sid), 10);

  // Bob leaves: nobody is left to see it.
  bob.disconnect();
  ASSERT_TRUE(waitUntil([&] { return !sending(ann, sid); }, 5000));
}

TEST_F(RoomMedia, ACameraIsSentInLayersEachTaggedWithItsRidAndAnnounced) {
  // The call's way: sealed frame by frame.
  media_->roomKey = "room-key";
  auto e2ee = runTask(live_kit::E2eeManager::create("room-key"), 10000);
  ASSERT_TRUE(e2ee);
  struct Expected {
    const char* rid;
    livekit::VideoQuality quality;
    uint32_t width;
    uint32_t height;
    uint32_t bitrate;
  };
  const std::vector<Expected> layers{{"q", livekit::LOW, 320, 180, 160'000},
                                     {"h", livekit::MEDIUM, 640, 360, 450'000},
                                     {"f", livekit::HIGH, 1280, 720, 1'700'000}};
  Room room;
  room.e2ee = e2ee->manager;
  ASSERT_TRUE(join(room, "u1~a"));
  const auto camera = runTask(room.setCameraEnabled(true), 20000);
  ASSERT_TRUE(camera) << camera.error().toStdString();

  // The service hears of every layer: its quality, size and bit rate, smallest first.
  const livekit::TrackInfo* announced = serverTrack("u1~a", livekit::CAMERA);
  ASSERT_NE(announced, nullptr);
  EXPECT_TRUE(announced->simulcast());
  ASSERT_EQ(announced->layers_size(), int(layers.size()));
  for (int i = 0; i < announced->layers_size(); ++i) {
    SCOPED_TRACE(layers[size_t(i)].rid);
    EXPECT_EQ(announced->layers(i).quality(), layers[size_t(i)].quality);
    EXPECT_EQ(announced->layers(i).width(), layers[size_t(i)].width);
    EXPECT_EQ(announced->layers(i).height(), layers[size_t(i)].height);
    EXPECT_EQ(announced->layers(i).bitrate(), layers[size_t(i)].bitrate);
  }

  // Each layer's packets reach the server named by their rid, and none go unnamed.
  const auto arrived = [&] { return media_->receivedLayers("u1~a"); };
  const bool all = waitUntil(
      [&] {
        const auto counts = arrived();
        return std::all_of(layers.begin(), layers.end(),
                           [&](const Expected& l) { return counts.value(l.rid) >= 20; });
      },
      20000);
  const auto counts = arrived();
  EXPECT_TRUE(all) << "q " << counts.value("q") << ", h " << counts.value("h") << ", f "
                   << counts.value("f") << ", none " << counts.value("");
  for (const QString& rid : counts.keys())
    EXPECT_TRUE(rid == "q" || rid == "h" || rid == "f") << "packets of " << rid.toStdString();
  // The full layer is held to the camera's cap; what the service's subscribers see opens with the
  // room's key: the full picture.
  fullPictureArrives(room, "u1~a");
  EXPECT_EQ(media_->received("u1~a"), QStringList{"video"}) << "the layers are one track";
  room.disconnect();

  // Without simulcast the camera is one layer, unnamed.
  Room plain;
  plain.simulcast = false;
  ASSERT_TRUE(join(plain, "u2~b"));
  ASSERT_TRUE(runTask(plain.setCameraEnabled(true), 20000));
  const livekit::TrackInfo* single = serverTrack("u2~b", livekit::CAMERA);
  ASSERT_NE(single, nullptr);
  EXPECT_FALSE(single->simulcast());
  ASSERT_EQ(single->layers_size(), 1);
  EXPECT_EQ(single->layers(0).quality(), livekit::HIGH);
  EXPECT_EQ(single->layers(0).width(), 1280u);
  ASSERT_TRUE(waitUntil([&] { return media_->receivedLayers("u2~b").value("") >= 20; }, 20000));
  EXPECT_EQ(media_->receivedLayers("u2~b").keys(), QStringList{""});
}

TEST_F(RoomMedia, WhereTheAnswerTakesNoLayersTheFullPictureGoesOutAsOneStream) {
  media_->takeLayers = false;
  Room room;
  ASSERT_TRUE(join(room, "u1~a"));
  ASSERT_TRUE(runTask(room.setCameraEnabled(true), 20000));
  ASSERT_TRUE(waitUntil([&] { return media_->receivedLayers("u1~a").value("") >= 20; }, 20000));
  EXPECT_EQ(media_->receivedLayers("u1~a").keys(), QStringList{""}) << "no layer is named";
  fullPictureArrives(room, "u1~a");
}

TEST_F(RoomMedia, AVideoIsOfferedInTheCodecTheRoomAnnouncesAndHeldToItsCap) {
  // The codecs this machine can encode.
  const HostReply senders =
      runTask(WebRTC::invokeMethod("getRtpSenderCapabilities", {{"kind", "video"}}), 5000);
  ASSERT_TRUE(senders.isValue());
  QStringList encodable;
  for (const QVariant& c : senders.value.toMap().value("codecs").toList())
    encodable.append(c.toMap().value("mimeType").toString().toLower());
  for (const QString codec : {"vp8", "h264"}) {
    // VP8 is the host's own default, so only another codec shows the room's choice at work.
    if (!encodable.contains("video/" + codec))
      GTEST_SKIP() << "this machine cannot encode " << codec.toStdString();
    Room room;
    room.videoCodec = codec;
    room.backupVideoCodec = codec;
    ASSERT_TRUE(join(room, "u1~" + codec));
    const auto camera = runTask(room.setCameraEnabled(true), 20000);
    ASSERT_TRUE(camera) << camera.error().toStdString();
    // The offer's video section names the codec first.
    const HostReply local =
        runTask(WebRTC::invokeMethod("getLocalDescription",
                                     {{"peerConnectionId", room.publisherConnectionId()}}),
                5000);
    ASSERT_TRUE(local.isValue());
    const QStringList lines = local.value.toMap().value("sdp").toString().split("\r\n");
    QString firstPayload;
    QMap<QString, QString> names;  // payload type -> encoding name
    bool inVideo = false;
    for (const QString& line : lines) {
      if (line.startsWith("m=")) inVideo = line.startsWith("m=video");
      if (inVideo && line.startsWith("m=video")) firstPayload = line.section(' ', 3, 3);
      if (inVideo && line.startsWith("a=rtpmap:"))
        names.insert(line.mid(9).section(' ', 0, 0), line.section(' ', 1).section('/', 0, 0));
    }
    EXPECT_EQ(names.value(firstPayload).toLower(), codec)
        << local.value.toMap().value("sdp").toString().toStdString();
    // What the service was told agrees, and the frames arrive in it.
    for (const auto& r : server_.participant("u1~" + codec)->requests)
      if (r.has_add_track()) {
        ASSERT_GE(r.add_track().simulcast_codecs_size(), 1);
        EXPECT_EQ(r.add_track().simulcast_codecs(0).codec(), codec.toStdString());
        EXPECT_EQ(r.add_track().simulcast_codecs_size(), 1) << "a backup like the first adds none";
      }
    EXPECT_TRUE(waitUntil([&] { return media_->received("u1~" + codec).contains("video"); }, 15000))
        << codec.toStdString();
    // The transceiver's encoding carries the cap to the encoder of whichever codec was chosen.
    PeerConnection* pc = plugin_->peerConnection(room.publisherConnectionId());
    ASSERT_NE(pc, nullptr);
    ASSERT_EQ(room.localTracks().size(), 1);
    EXPECT_TRUE(waitUntil(
        [&] { return pc->encoderBitrate(room.localTracks()[0].senderId) == 1'700'000; }, 10000))
        << codec.toStdString() << " " << pc->encoderBitrate(room.localTracks()[0].senderId);
    room.disconnect();
  }
}

TEST(PublishingCodecs, TheWantedCodecLeadsAndRedundantAudioOnlyWhereAllowed) {
  const auto codec = [](const char* mimeType) {
    return QVariant(QVariantMap{{"mimeType", mimeType}});
  };
  const QVariantList audio{codec("audio/opus"), codec("audio/red")};
  const QVariantList video{codec("video/VP8"), codec("video/H264"), codec("video/VP9")};
  const auto names = [](const QVariantList& codecs) {
    QStringList out;
    for (const QVariant& c : codecs) out.append(c.toMap().value("mimeType").toString());
    return out.join(' ');
  };
  struct Case {
    const char* what;
    QVariantList capabilities;
    const char* kind;
    const char* codec;
    bool redundantAudio;
    const char* expected;
  };
  const QList<Case> cases{
      {"a microphone allowed redundancy", audio, "audio", "opus", true, "audio/red audio/opus"},
      {"a microphone without it", audio, "audio", "opus", false, "audio/opus"},
      {"a machine without redundant audio",
       {codec("audio/opus")},
       "audio",
       "opus",
       true,
       "audio/opus"},
      {"video keeps its others after the wanted", video, "video", "vp9", true,
       "video/VP9 video/VP8 video/H264"},
      {"a codec the machine lacks", video, "video", "av1", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(names(live_kit::publishingCodecs(c.capabilities, c.kind, c.codec, c.redundantAudio)),
              c.expected);
  }
}

// The service chooses redundant audio for a microphone that allows it: AddTrack says so, the
// publisher's offer puts it first and the answer takes it, and the sound still reaches the server.
TEST_F(RoomMedia, AMicrophoneOffersRedundantAudioWhereTheRoomAllowsIt) {
  static const QRegularExpression audioSection(QStringLiteral("m=audio \\d+ \\S+ (\\d+)"));
  for (const bool allowed : {true, false}) {
    SCOPED_TRACE(allowed ? "allowed" : "not allowed");
    Room room;
    room.redundantAudio = allowed;
    const QString identity = allowed ? QStringLiteral("u1~a") : QStringLiteral("u2~b");
    ASSERT_TRUE(join(room, identity));
    auto mic = runTask(room.setMicrophoneEnabled(true), 20000);
    ASSERT_TRUE(mic) << mic.error().toStdString();
    ASSERT_TRUE(waitUntil([&] { return media_->received(identity).contains("audio"); }, 15000));
    const auto* serverMic = serverTrack(identity, livekit::MICROPHONE);
    ASSERT_NE(serverMic, nullptr);
    EXPECT_EQ(serverMic->disable_red(), !allowed);
    PeerConnection* publisher = plugin_->peerConnection(room.publisherConnectionId());
    ASSERT_NE(publisher, nullptr);
    const QString answer = publisher->remoteDescription().toMap().value("sdp").toString();
    const QString first = audioSection.match(answer).captured(1);
    ASSERT_FALSE(first.isEmpty()) << answer.toStdString();
    EXPECT_EQ(
        answer.contains(QStringLiteral("a=rtpmap:%1 red/48000/2").arg(first), Qt::CaseInsensitive),
        allowed)
        << answer.toStdString();
    room.disconnect();
  }
}

// The bridge's answer to the publisher's offer never comes: the microphone's publication ends
// with that failure instead of waiting for good.
TEST_F(RoomMedia, AnOfferTheBridgeNeverAnswersFailsThePublication) {
  Room room;
  ASSERT_TRUE(join(room, "u1~a"));
  WebRTC::setAnswerBound(std::chrono::milliseconds(500));
  HeldHostCalls held(HostMessenger::instance(), HostMessenger::Side::Host,
                     QStringLiteral("FlutterWebRTC.Method"), {QStringLiteral("createOffer")});
  const auto mic = runTask(room.setMicrophoneEnabled(true), 20000);
  ASSERT_FALSE(mic);
  EXPECT_EQ(mic.error(),
            "Unable to RTCPeerConnection::createOffer: createOffer had no answer in time");
  EXPECT_EQ(held.count(), 1);
  room.disconnect();
}
