// Two peer connections made through the application's proxies, on the host bridge of this
// process, with ICE limited to 127.0.0.1 and the signalling relayed by the test.
#include <gst/gst.h>
#include <gst/rtp/rtp.h>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QRegularExpression>
#include <QSet>

#include <mutex>

#include "media_bridge/frame_cryptor_native.h"
#include "media_bridge/host/audio_playout.h"
#include "media_bridge/host/flutter_webrtc_plugin.h"
#include "media_bridge/host/gst_runtime.h"
#include "media_bridge/host/local_tracks.h"
#include "media_bridge/host/media_capture.h"
#include "media_bridge/host/peer_connection.h"
#include "media_bridge/webrtc_native.h"
#include "support/async.h"
#include "support/sdp_edits.h"

namespace {

// Takes two peer connections through negotiation and checks what comes out at the far end:
// messages, sound and picture levels, packet counts, tones and payload types. MediaBridgeLoopback
// makes the pair, relays candidates and applies offer and answer in order; EncryptedLoopback adds
// frame cryptors to senders and receivers. Tests act through the proxies or through hostCall, then
// look up the plugin's own objects by connection or track id to compare both ends. Media and
// events arrive on their own time, so checks mostly wait for a condition with a time limit.
HostReply hostCall(const QString& method, const QVariantMap& arguments) {
  return runTask(HostMessenger::instance().call(
      HostMessenger::Side::Host, QStringLiteral("FlutterWebRTC.Method"), method, arguments));
}

// Holds the plugin and both connections for one test. The messenger is one instance for the whole
// process, so SetUp calls WebRTC::reset() before it gives that messenger to a fresh plugin.
class MediaBridgeLoopback : public ::testing::Test {
protected:
  void SetUp() override {
    WebRTC::reset();
    plugin_ = std::make_unique<FlutterWebRTCPlugin>(
        HostMessenger::instance(), MediaBridgeSettings{true, {QStringLiteral("127.0.0.1")}});
  }
  // The connections go before the plugin that serves them. Either may already be empty, since some
  // tests dispose and reset both themselves.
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
  // The handler keeps a reference to the receiving connection, so both have to stay alive while
  // candidates can still come. The addCandidate result is not waited for.
  static void relay(RTCPeerConnectionNative& from, RTCPeerConnectionNative& to) {
    from.onIceCandidate = [&to](const RTCIceCandidate& c) {
      // Only loopback candidates cross.
      if (!c.candidate.contains(QStringLiteral("127.0.0.1"))) return;
      (void)to.addCandidate(c);
    };
  }
  // `editAnswer` changes the far side's answer on its way to the near side.
  void negotiate(const QVariantMap& offerConstraints = {},
                 const std::function<void(QString& sdp)>& editAnswer = {}) {
    // Each step is finished before the next because it feeds it: the far side can answer only once
    // it holds the offer, and the near side needs that answer.
    auto offer = runTask(a_->createOffer(offerConstraints));
    ASSERT_TRUE(offer) << offer.error().toStdString();
    // Setting DUMP_SDP in the environment prints the offer, which helps when a negotiation fails.
    if (qEnvironmentVariableIsSet("DUMP_SDP")) qWarning("%s", qPrintable(offer->sdp));
    auto setLocal = runTask(a_->setLocalDescription(*offer));
    ASSERT_TRUE(setLocal) << setLocal.error().toStdString() << offer->sdp.toStdString();
    auto setRemote = runTask(b_->setRemoteDescription(*offer));
    ASSERT_TRUE(setRemote) << setRemote.error().toStdString();
    auto answer = runTask(b_->createAnswer());
    ASSERT_TRUE(answer) << answer.error().toStdString();
    ASSERT_TRUE(runTask(b_->setLocalDescription(*answer)));
    // The far side has applied its own answer by now, so the edit is seen by the near side alone,
    // as if the far side had asked for it in its description.
    if (editAnswer) editAnswer(answer->sdp);
    ASSERT_TRUE(runTask(a_->setRemoteDescription(*answer)));
  }
  // The pair with the near side sending its microphone; the far side's tracks go to `tracks`.
  void pairSendingMicrophone(QList<RTCTrackEvent>& tracks, MediaStreamNative& stream) {
    // Leaves negotiation to the caller, who may first set codec preferences or attach a cryptor.
    // The onTrack handler is in place before that, so the track event cannot be missed; it writes
    // to the caller's list, which must outlive b_.
    makePair();
    b_->onTrack = [&tracks](const RTCTrackEvent& e) { tracks.append(e); };
    auto made = runTask(RTCFactoryNative::getUserMedia({{"audio", true}}));
    ASSERT_TRUE(made);
    stream = *made;
    ASSERT_TRUE(runTask(a_->addTrack(stream.audioTracks[0], {stream.streamId})));
  }
  // Gives false after 15 s instead of failing by itself, so that the caller can assert on it and
  // add its own message.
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
  // Made before negotiate(), because the offer gets a data section only if a channel exists by
  // then.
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
  // Nothing is sent until both message handlers are set, so the counts of five below are exact on
  // each side.
  remote->onMessage = [&](const RTCDataChannelMessage& m) { atB.append(m); };
  ASSERT_TRUE(waitUntil([&] { return local->state() == QLatin1String("open"); }, 10000));

  // The length is given because the literal starts with a zero byte and would otherwise be taken
  // as an empty string.
  const QByteArray bytes("\x00\x01\xfe\xff", 4);
  // Each side sends a text with a non-ASCII letter, four raw bytes, an empty text, an empty binary
  // message and a last text. The empty ones are the delicate part: they have no payload, yet have
  // to arrive, in order, and with the right text or binary flag.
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

namespace {

// The UDP sockets this process holds, by local address (from /proc).
QStringList udpLocalAddresses() {
  // Works in two steps: the process's open descriptors give the inodes of its sockets, then the
  // kernel's UDP tables are filtered by them. The tables also list sockets of other processes,
  // which must not count here.
  QSet<QString> inodes;
  QDir fds(QStringLiteral("/proc/self/fd"));
  // QDir::System is needed because a socket's link has no file as its target, and Qt lists such
  // links only with this flag.
  for (const QFileInfo& fd : fds.entryInfoList(QDir::System | QDir::NoDotAndDotDot)) {
    // A socket's descriptor links to a text such as "socket:[12345]", of which only the part after
    // the last slash is kept. Of those 14 characters mid(8, 5) takes 12345, without the prefix and
    // the closing bracket.
    const QString target = fd.symLinkTarget().section(QLatin1Char('/'), -1);
    if (target.startsWith(QLatin1String("socket:[")))
      inodes.insert(target.mid(8, target.size() - 9));
  }
  QStringList addresses;
  for (const char* table : {"/proc/net/udp", "/proc/net/udp6"}) {
    QFile file{QString::fromLatin1(table)};
    if (!file.open(QIODevice::ReadOnly)) continue;
    const QList<QByteArray> lines = file.readAll().split('\n');
    // Starts at 1 because the first line holds the column titles.
    for (qsizetype i = 1; i < lines.size(); ++i) {
      // After simplified() the columns are parted by single spaces: field 1 is the local address
      // and port in hex, joined by a colon, and field 9 the inode. The empty text after the last
      // newline has too few fields and is skipped.
      const QList<QByteArray> fields = lines.at(i).simplified().split(' ');
      if (fields.size() < 10 || !inodes.contains(QString::fromLatin1(fields.at(9)))) continue;
      addresses.append(QString::fromLatin1(fields.at(1).split(':').first()));
    }
  }
  return addresses;
}

double map0Timestamp(const QVariantList& stats) {
  return stats.isEmpty() ? 0 : stats.first().toMap().value("timestamp").toDouble();
}

// Looks for type and ssrc together, because the outbound and inbound reports of one stream share
// the ssrc. Gives -1 if there is no such report, and 0 if the report lacks the key.
qint64 statValue(const QVariantList& stats, const QString& type, qint64 ssrc, const char* key) {
  for (const QVariant& report : stats) {
    const QVariantMap map = report.toMap();
    const QVariantMap values = map.value("values").toMap();
    if (map.value("type") == type && values.value("ssrc").toLongLong() == ssrc)
      return values.value(QLatin1String(key)).toLongLong();
  }
  return -1;
}

TEST_F(MediaBridgeLoopback, FakeMicrophoneAndCameraReachTheFarSide) {
  makePair();
  QList<RTCTrackEvent> tracks;
  b_->onTrack = [&](const RTCTrackEvent& e) { tracks.append(e); };
  auto stream = runTask(RTCFactoryNative::getUserMedia(
      {{"audio", true},
       {"video", QVariantMap{{"width", 320}, {"height", 240}, {"frameRate", 15}}}}));
  ASSERT_TRUE(stream) << stream.error().toStdString();
  ASSERT_EQ(stream->audioTracks.size(), 1);
  ASSERT_EQ(stream->videoTracks.size(), 1);
  EXPECT_EQ(stream->videoTracks[0].settings.value("width").toInt(), 320);
  EXPECT_EQ(stream->videoTracks[0].settings.value("frameRate").toInt(), 15);
  for (const MediaStreamTrackNative& track : stream->tracks()) {
    auto sender = runTask(a_->addTrack(track, {stream->streamId}));
    ASSERT_TRUE(sender) << sender.error().toStdString();
    EXPECT_EQ(sender->value("track").toMap().value("id"), track.id);
  }
  negotiate();
  ASSERT_TRUE(bothConnected());
  ASSERT_TRUE(waitUntil([&] { return tracks.size() == 2; }, 15000)) << tracks.size();

  // Both connections live in this process's one plugin, so the far side's host object can be asked
  // directly.
  PeerConnection* far = plugin_->peerConnection(b_->peerConnectionId());
  ASSERT_NE(far, nullptr);
  for (const RTCTrackEvent& event : tracks) {
    // The far side knows the tracks by the ids and the stream this side gave them.
    ASSERT_EQ(event.streams.size(), 1);
    EXPECT_EQ(event.streams[0].streamId, stream->streamId);
    const bool video = event.track.kind == QLatin1String("video");
    // The remote track carries the id of the local one, so a single id finds the source through
    // localTrack() and the received level through decodedLevel().
    const QString localId = video ? stream->videoTracks[0].id : stream->audioTracks[0].id;
    EXPECT_EQ(event.track.id, localId);
    LocalMediaTrack* source = plugin_->localTrack(localId);
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(waitUntil([&] { return far->decodedLevel(event.track.id) > 0; }, 10000))
        << event.track.kind.toStdString();
    // Let the decoder settle past its first frames.
    waitUntil([] { return false; }, 1500);
    // Both levels are read close together and compared with room for lossy coding: 4 steps of luma
    // for the picture, 2 percent for the sound, so a sent level of 0.5 allows 0.01 either way.
    const double sent = source->capturedLevel();
    const double received = far->decodedLevel(event.track.id);
    if (video)
      EXPECT_NEAR(received, sent, 4.0) << "mean luma";
    else
      EXPECT_NEAR(received, sent, sent * 0.02) << "RMS of the sine";
  }

  // The two ends count the same packets for each stream.
  // The far side first: what it counts was sent before the near side counts.
  auto receivedStats = runTask(b_->getStats());
  auto sentStats = runTask(a_->getStats());
  ASSERT_TRUE(sentStats);
  ASSERT_TRUE(receivedStats);
  int compared = 0;
  for (const QVariant& report : *sentStats) {
    const QVariantMap map = report.toMap();
    if (map.value("type") != QLatin1String("outbound-rtp")) continue;
    const qint64 ssrc = map.value("values").toMap().value("ssrc").toLongLong();
    // Both ends name a stream by the same ssrc, which is how an outbound report finds its inbound
    // partner.
    const qint64 sent = statValue(*sentStats, "outbound-rtp", ssrc, "packets-sent");
    const qint64 received = statValue(*receivedStats, "inbound-rtp", ssrc, "packets-received");
    EXPECT_GT(received, 0) << ssrc;
    EXPECT_LE(received, sent) << ssrc;
    // With 1000 packets sent, anything from 940 to 1000 received passes.
    EXPECT_GE(received, sent - 60) << ssrc << " (at most a moment of packets in flight)";
    ++compared;
  }
  // One comparison each for sound and picture; this also fails if the loop found no outbound
  // report to compare.
  EXPECT_EQ(compared, 2);
  EXPECT_GT(map0Timestamp(*sentStats), 0);

  // A received track's own statistics hold its stream and not the other one's.
  QSet<qint64> ownStreams;
  for (const RTCTrackEvent& event : tracks) {
    auto own = runTask(b_->getStats(event.track.id));
    ASSERT_TRUE(own) << own.error().toStdString();
    QSet<qint64> inbound;
    for (const QVariant& report : *own)
      if (report.toMap().value("type") == QLatin1String("inbound-rtp"))
        inbound.insert(report.toMap().value("values").toMap().value("ssrc").toLongLong());
    EXPECT_EQ(inbound.size(), 1) << event.track.kind.toStdString();
    ownStreams.unite(inbound);
  }
  // Each track's report held one inbound stream, and two different ones in the union show that the
  // tracks did not both report the same stream.
  EXPECT_EQ(ownStreams.size(), 2);

  const QStringList udp = udpLocalAddresses();
  EXPECT_FALSE(udp.isEmpty());
  for (const QString& address : udp) EXPECT_EQ(address, "0100007F") << "UDP bound beyond 127.0.0.1";
}

}  // namespace

namespace {

TEST_F(MediaBridgeLoopback, RemoteAudioIsHeardThroughTheOneMixUntilItsConnectionGoes) {
  const AudioPlayout& playout = AudioPlayout::instance(true);
  // The playout is shared by the whole process, so the test compares with the number of inputs it
  // found and not with a fixed one.
  const int before = playout.inputs();
  QList<RTCTrackEvent> tracks;
  MediaStreamNative stream;
  ASSERT_NO_FATAL_FAILURE(pairSendingMicrophone(tracks, stream));
  negotiate();
  ASSERT_TRUE(bothConnected());
  ASSERT_TRUE(waitUntil([&] { return tracks.size() == 1; }, 15000));
  PeerConnection* far = plugin_->peerConnection(b_->peerConnectionId());
  ASSERT_TRUE(waitUntil([&] { return far->decodedLevel(tracks[0].track.id) > 0; }, 10000));
  EXPECT_EQ(playout.inputs(), before + 1);
  // One track in the mix is heard at its own level.
  waitUntil([] { return false; }, 1500);
  EXPECT_NEAR(playout.level(), far->decodedLevel(tracks[0].track.id), 0.1 * playout.level());
  // far points to the host object that this dispose ends, so only the playout is read from here
  // on.
  runTask(b_->dispose());
  b_.reset();
  EXPECT_TRUE(waitUntil([&] { return playout.inputs() == before; }, 5000)) << playout.inputs();
}

TEST_F(MediaBridgeLoopback, ATamperedFingerprintFailsTheConnectionAndNothingIsDecoded) {
  QList<RTCTrackEvent> tracks;
  MediaStreamNative stream;
  ASSERT_NO_FATAL_FAILURE(pairSendingMicrophone(tracks, stream));
  // The steps are written out instead of using negotiate(), because the offer has to change after
  // the near side applied it and before the far side gets it.
  auto offer = runTask(a_->createOffer({}));
  ASSERT_TRUE(offer);
  ASSERT_TRUE(runTask(a_->setLocalDescription(*offer)));
  // The far side is told another certificate than the one the near side presents.
  RTCSessionDescription tampered = *offer;
  static const QRegularExpression digest(QStringLiteral("a=fingerprint:sha-256 ([0-9A-F:]+)"));
  const auto match = digest.match(tampered.sdp);
  ASSERT_TRUE(match.hasMatch());
  QString other = match.captured(1);
  // Changes a single hex digit, so "A3" becomes "03" and "0F" becomes "1F". The text stays a
  // well-formed SHA-256 digest, and the failure comes from the comparison with the certificate and
  // not from parsing.
  other[0] = other[0] == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
  // Replaces each occurrence, so the description does not contradict itself if the digest is given
  // in more than one place.
  tampered.sdp.replace(match.captured(1), other);
  ASSERT_TRUE(runTask(b_->setRemoteDescription(tampered)));
  auto answer = runTask(b_->createAnswer());
  ASSERT_TRUE(answer);
  ASSERT_TRUE(runTask(b_->setLocalDescription(*answer)));
  ASSERT_TRUE(runTask(a_->setRemoteDescription(*answer)));
  // The mismatch shows on the far side, which compares the certificate presented in the DTLS
  // handshake with the digest it was told.
  ASSERT_TRUE(waitUntil([&] { return b_->connectionState() == QLatin1String("failed"); }, 15000))
      << b_->connectionState().toStdString();
  // A condition that is never true makes waitUntil run its full time. This gives a wrongly bound
  // track a second to show up before the list is checked.
  waitUntil([] { return false; }, 1000);
  EXPECT_TRUE(tracks.isEmpty()) << "a track was bound from an unchecked peer";
  auto state = runTask(b_->getConnectionState());
  ASSERT_TRUE(state);
  EXPECT_EQ(*state, "failed");
  PeerConnection* far = plugin_->peerConnection(b_->peerConnectionId());
  // Asks for the id under which the far side would have known the microphone; -1 means that it has
  // no level for such a track.
  EXPECT_EQ(far->decodedLevel(stream.audioTracks[0].id), -1);
}

// DTMF tones travel as telephone events in the microphone's own stream: offered the way browsers
// offer them, played on the last audio sender and read by the far side, the sound going on after.
TEST_F(MediaBridgeLoopback, DtmfTonesReachTheFarSideAsTelephoneEvents) {
  QList<RTCTrackEvent> tracks;
  MediaStreamNative stream;
  ASSERT_NO_FATAL_FAILURE(pairSendingMicrophone(tracks, stream));
  ASSERT_NO_FATAL_FAILURE(negotiate());
  ASSERT_TRUE(bothConnected());
  ASSERT_TRUE(waitUntil([&] { return tracks.size() == 1; }, 15000));
  PeerConnection* far = plugin_->peerConnection(b_->peerConnectionId());
  const QString heard = tracks.first().track.id;
  ASSERT_TRUE(waitUntil([&] { return far->decodedFrames(heard) > 0; }, 10000));

  // Asks the host again on each call, because the values follow the last sendDtmf. A missing
  // sender leads to an empty map, whose durations read as 0 and fail the comparisons.
  auto dtmfMap = [&] {
    const HostReply senders =
        runTask(WebRTC::invokeMethod("getSenders", {{"peerConnectionId", a_->peerConnectionId()}}));
    return senders.value.toMap()
        .value("senders")
        .toList()
        .value(0)
        .toMap()
        .value("dtmfSender")
        .toMap();
  };
  // The map gives seconds while sendDtmf takes milliseconds: before any call the values stand for
  // 100 and 50 ms, and the 90 and 60 sent below read back as 0.09 and 0.06.
  EXPECT_DOUBLE_EQ(dtmfMap().value("duration").toDouble(), 0.1);
  EXPECT_DOUBLE_EQ(dtmfMap().value("interToneGap").toDouble(), 0.05);

  auto send = [&](RTCPeerConnectionNative& pc, const QString& tones) {
    const HostReply reply =
        runTask(WebRTC::invokeMethod("sendDtmf", {{"peerConnectionId", pc.peerConnectionId()},
                                                  {"tone", tones},
                                                  {"duration", 90},
                                                  {"gap", 60}}));
    // "success" does not mean that tones were played: the calls with "1x" and on b_ below expect
    // it too. What really arrived is told by receivedTones().
    EXPECT_EQ(reply.value.toMap().value("result"), "success") << tones.toStdString();
  };
  send(*a_, QStringLiteral("1#9d"));
  // The tones are read back in upper case, so the "d" that was sent arrives as "D".
  ASSERT_TRUE(waitUntil([&] { return far->receivedTones() == QLatin1String("1#9D"); }, 10000))
      << far->receivedTones().toStdString();
  EXPECT_DOUBLE_EQ(dtmfMap().value("duration").toDouble(), 0.09);
  EXPECT_DOUBLE_EQ(dtmfMap().value("interToneGap").toDouble(), 0.06);
  EXPECT_EQ(tracks.size(), 1) << "the tones became a track of their own";
  const qint64 afterTones = far->decodedFrames(heard);
  EXPECT_TRUE(waitUntil([&] { return far->decodedFrames(heard) > afterTones + 10; }, 5000))
      << "the sound stopped after the tones";

  // A text with anything but tones plays nothing; a side without an audio sender sends nothing.
  send(*a_, QStringLiteral("1x"));
  send(*b_, QStringLiteral("5"));
  // Gives unwanted tones time to arrive, as there is no event to wait for when nothing is
  // expected.
  waitUntil([] { return false; }, 1500);
  // The received tones add up over the connection, so a stray tone from "1x" would show as
  // "1#9D1".
  EXPECT_EQ(far->receivedTones(), "1#9D");
  EXPECT_EQ(plugin_->peerConnection(a_->peerConnectionId())->receivedTones(), "");
}

}  // namespace

namespace {

// A call whose media is encrypted end to end: each side has its own key provider, the sending side
// encrypts both tracks with `senderKey` and the receiving side decrypts with `receiverKey`.
class EncryptedLoopback : public MediaBridgeLoopback {
protected:
  // Keeps a receiver's cryptor next to the track event it belongs to. The cryptor is null from the
  // track event until call() attaches one.
  struct Received {
    RTCTrackEvent event;
    std::unique_ptr<FrameCryptorImpl> cryptor;
  };
  // Makes a separate provider on each call, so sender and receiver share no state. Options and key
  // index are the same for both, which leaves the key bytes as the one thing a test varies.
  KeyProviderImpl provider(const QByteArray& key) {
    KeyProviderOptions options;
    options.ratchetSalt = "LKFrameEncryptionKey";
    options.uncryptedMagicBytes = "LK-ROCKS";
    auto made = runTask(FrameCryptorFactoryImpl::instance().createDefaultKeyProvider(options));
    // EXPECT is used because a fatal assertion returns without a value and so compiles only in a
    // function that returns void.
    EXPECT_TRUE(made) << made.error().toStdString();
    EXPECT_TRUE(runTask(made->setSharedKey(key, 0)));
    return *made;
  }
  // The state callback is set before the cryptor is enabled: a state is told once, when it changes.
  std::unique_ptr<FrameCryptorImpl> enable(BridgeResult<FrameCryptorOwner> made,
                                           const QString& kind = {}) {
    EXPECT_TRUE(made) << made.error().toStdString();
    if (!made) return nullptr;
    auto cryptor = std::move(made->cryptor);
    // Senders are enabled without a kind and record nothing, so states_ holds what the receiving
    // cryptors told, under "audio" or "video".
    if (!kind.isEmpty())
      cryptor->stateCallback = [this, kind](const QString& participant, FrameCryptorState s) {
        EXPECT_EQ(participant, "alice");
        states_[kind].append(s);
      };
    EXPECT_EQ(runTask(cryptor->setEnabled(true)), true);
    // Index 0 is the slot in which provider() stored the key.
    EXPECT_EQ(runTask(cryptor->setKeyIndex(0)), true);
    return cryptor;
  }
  // Senders get their cryptors before negotiate(), so encryption is on before any media can flow.
  // Receivers get theirs only after the track events, because the receiver id comes with the
  // event.
  void call(const QByteArray& senderKey, const QByteArray& receiverKey) {
    makePair();
    b_->onTrack = [&](const RTCTrackEvent& e) { received_.push_back({e, nullptr}); };
    auto stream = runTask(RTCFactoryNative::getUserMedia(
        {{"audio", true},
         {"video", QVariantMap{{"width", 320}, {"height", 240}, {"frameRate", 15}}}}));
    ASSERT_TRUE(stream);
    stream_ = *stream;
    const KeyProviderImpl sending = provider(senderKey);
    for (const MediaStreamTrackNative& track : stream->tracks()) {
      auto sender = runTask(a_->addTrack(track, {stream->streamId}));
      ASSERT_TRUE(sender);
      senders_.push_back(
          enable(runTask(FrameCryptorFactoryImpl::instance().createFrameCryptorForRtpSender(
              "alice", a_->peerConnectionId(), sender->value("senderId").toString(),
              Algorithm::kAesGcm, sending))));
    }
    negotiate();
    ASSERT_TRUE(bothConnected());
    ASSERT_TRUE(waitUntil([&] { return received_.size() == 2; }, 15000)) << received_.size();
    const KeyProviderImpl receiving = provider(receiverKey);
    for (Received& r : received_) {
      r.cryptor = enable(
          runTask(FrameCryptorFactoryImpl::instance().createFrameCryptorForRtpReceiver(
              "alice", b_->peerConnectionId(), r.event.receiver.value("receiverId").toString(),
              Algorithm::kAesGcm, receiving)),
          r.event.track.kind);
      ASSERT_TRUE(r.cryptor);
    }
  }
  // The cryptors go first, while the connections and the plugin they are attached to still exist;
  // the base class then takes those down.
  void TearDown() override {
    received_.clear();
    senders_.clear();
    MediaBridgeLoopback::TearDown();
  }

  MediaStreamNative stream_;
  std::vector<Received> received_;
  std::vector<std::unique_ptr<FrameCryptorImpl>> senders_;
  // Filled through callbacks that capture this, which is one more reason why TearDown clears the
  // cryptors before the members go.
  QHash<QString, QList<FrameCryptorState>> states_;
};

TEST_F(EncryptedLoopback, WithTheSharedKeyTheFarSideDecodesWhatWasSent) {
  call("room key", "room key");
  PeerConnection* far = plugin_->peerConnection(b_->peerConnectionId());
  for (const Received& r : received_) {
    const bool video = r.event.track.kind == QLatin1String("video");
    LocalMediaTrack* source = plugin_->localTrack(r.event.track.id);
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(waitUntil(
        [&] {
          return states_.value(r.event.track.kind).contains(FrameCryptorState::FrameCryptorStateOk);
        },
        10000));
    // Past the frames decoded before the cryptor was attached, and a key frame for the video.
    const qint64 before = far->decodedFrames(r.event.track.id);
    // Counts from the moment the cryptor reported Ok, so at least 21 further frames have to come
    // through with decryption at work.
    ASSERT_TRUE(
        waitUntil([&] { return far->decodedFrames(r.event.track.id) > before + 20; }, 15000))
        << r.event.track.kind.toStdString();
    waitUntil([] { return false; }, 1500);
    const double sent = source->capturedLevel();
    const double got = far->decodedLevel(r.event.track.id);
    if (video)
      EXPECT_NEAR(got, sent, 4.0) << "mean luma";
    else
      EXPECT_NEAR(got, sent, sent * 0.02) << "RMS of the sine";
    // The list keeps all states told so far, so one passing failure is enough to fail the test
    // even if the last state is Ok.
    EXPECT_FALSE(states_.value(r.event.track.kind)
                     .contains(FrameCryptorState::FrameCryptorStateDecryptionFailed));
  }
}

TEST_F(EncryptedLoopback, WithAnotherKeyDecryptionFailsAndNoPictureIsShown) {
  call("room key", "another key");
  PeerConnection* far = plugin_->peerConnection(b_->peerConnectionId());
  for (const Received& r : received_) {
    const QString kind = r.event.track.kind;
    // Each cryptor tells its failure.
    ASSERT_TRUE(waitUntil(
        [&] {
          return states_.value(kind).contains(FrameCryptorState::FrameCryptorStateDecryptionFailed);
        },
        10000))
        << kind.toStdString() << ": states told: " << states_.value(kind).size();
    EXPECT_FALSE(states_.value(kind).contains(FrameCryptorState::FrameCryptorStateOk))
        << kind.toStdString();
  }
  // Half a second lets frames already on their way through the decoder finish. From then on the
  // count of each track has to stand still for two seconds.
  waitUntil([] { return false; }, 500);
  for (const Received& r : received_) {
    const qint64 settled = far->decodedFrames(r.event.track.id);
    waitUntil([] { return false; }, 2000);
    EXPECT_EQ(far->decodedFrames(r.event.track.id), settled)
        << r.event.track.kind.toStdString() << " got through";
  }
}

// Discontinuous transmission is the far side's choice, in the Opus parameters of its description:
// asked for, a muted microphone's silence goes as a packet of comfort noise now and then instead of
// fifty a second, also when the frames are encrypted; not asked for, silence goes like sound.
TEST_F(EncryptedLoopback, SilenceIsSentDiscontinuouslyWhenTheFarSideAsksForIt) {
  struct Case {
    const char* what;
    bool asked;
    bool encrypted;
  };
  // The last case is the control: it shows that the fall in packets comes from the request and not
  // from muting alone.
  for (const Case& c : {Case{"asked", true, false}, Case{"asked, encrypted", true, true},
                        Case{"not asked", false, false}}) {
    SCOPED_TRACE(c.what);
    QList<RTCTrackEvent> tracks;
    MediaStreamNative stream;
    ASSERT_NO_FATAL_FAILURE(pairSendingMicrophone(tracks, stream));
    if (c.encrypted) {
      // pairSendingMicrophone() does not hand out the sender, so its id is asked from the host.
      // The first entry is the right one, as a_ has added a single track.
      const QString senderId =
          hostCall("getSenders", {{"peerConnectionId", a_->peerConnectionId()}})
              .value.toMap()
              .value("senders")
              .toList()
              .value(0)
              .toMap()
              .value("senderId")
              .toString();
      ASSERT_FALSE(senderId.isEmpty());
      senders_.push_back(
          enable(runTask(FrameCryptorFactoryImpl::instance().createFrameCryptorForRtpSender(
              "alice", a_->peerConnectionId(), senderId, Algorithm::kAesGcm,
              provider("room key")))));
    }
    auto askForDtx = [](QString& sdp) { sdp = withOpusDtx(sdp); };
    // An empty function makes negotiate() leave the answer alone. Its type is spelled out because
    // the two branches of the conditional need a common type.
    ASSERT_NO_FATAL_FAILURE(negotiate({}, c.asked ? askForDtx : std::function<void(QString&)>()));
    ASSERT_TRUE(bothConnected());
    ASSERT_TRUE(waitUntil([&] { return tracks.size() == 1; }, 15000));
    const QString heard = tracks.first().track.id;
    PeerConnection* far = plugin_->peerConnection(b_->peerConnectionId());
    if (c.encrypted) {
      // The receiving cryptor is kept in senders_ as well; here the list only has to keep both
      // alive until the end of the round.
      senders_.push_back(
          enable(runTask(FrameCryptorFactoryImpl::instance().createFrameCryptorForRtpReceiver(
              "alice", b_->peerConnectionId(),
              tracks.first().receiver.value("receiverId").toString(), Algorithm::kAesGcm,
              provider("room key")))));
    }
    ASSERT_TRUE(waitUntil([&] { return far->decodedFrames(heard) > 20; }, 10000));

    // Only the microphone is sent, so the first outbound report is the one wanted. Gives -1 if the
    // statistics fail or hold no such report.
    auto packetsSent = [&] {
      const auto stats = runTask(a_->getStats());
      for (const QVariant& report : stats.value_or(QVariantList()))
        if (report.toMap().value("type") == QLatin1String("outbound-rtp"))
          return report.toMap().value("values").toMap().value("packets-sent").toLongLong();
      return qint64(-1);
    };
    // The packets sent in a span of time are the difference of two readings. Fetching the
    // statistics takes time too, so the limits below are ratios or leave a margin.
    auto sentOver = [&](int ms) {
      const qint64 before = packetsSent();
      waitUntil([] { return false; }, ms);
      return packetsSent() - before;
    };
    const qint64 speech = sentOver(2000);
    // Two seconds of 20 ms packets make about 100, so the limit of 80 leaves room for a slow
    // machine.
    EXPECT_GT(speech, 80) << "20 ms packets";
    auto enableMicrophone = [&](bool on) {
      ASSERT_TRUE(hostCall("mediaStreamTrackSetEnable",
                           {{"trackId", stream.audioTracks[0].id}, {"enabled", on}})
                      .isValue());
    };
    enableMicrophone(false);
    // The encoder waits a moment of silence before it stops sending.
    waitUntil([] { return false; }, 800);
    const qint64 silence = sentOver(2000);
    if (c.asked) {
      // Silence must take less than a fifth of the packets: against 100 of speech, 19 pass and 20
      // do not. Comfort noise every 400 ms makes about 5 in the two seconds.
      EXPECT_LT(silence * 5, speech)
          << silence << " packets of silence, " << speech << " of speech";
      // Tones still play over the silence at their own pace (well under a second here), on the
      // packets they take the place of; a packet of comfort noise every 400 ms would take 13 s.
      ASSERT_TRUE(hostCall("sendDtmf", {{"peerConnectionId", a_->peerConnectionId()},
                                        {"tone", "1234"},
                                        {"duration", 100},
                                        {"gap", 50}})
                      .isValue());
      EXPECT_TRUE(waitUntil([&] { return far->receivedTones() == QLatin1String("1234"); }, 5000))
          << far->receivedTones().toStdString();
    } else {
      // Silence must take more than nine tenths of the packets: against 100 of speech, 91 pass and
      // 90 do not.
      EXPECT_GT(silence * 10, speech * 9)
          << silence << " packets of silence, " << speech << " of speech";
    }
    // The far side hears the sound again once it comes back.
    enableMicrophone(true);
    const LocalMediaTrack* microphone = plugin_->localTrack(stream.audioTracks[0].id);
    EXPECT_TRUE(waitUntil(
        [&] {
          const double sent = microphone->capturedLevel();
          // The level must be above 0, so silence at both ends does not pass for sound that came
          // back.
          return sent > 0 && std::abs(far->decodedLevel(heard) - sent) < sent * 0.05;
        },
        5000))
        << far->decodedLevel(heard) << " heard of " << microphone->capturedLevel();
    // Cryptors go before their connections, in the same order as in TearDown, since the next round
    // makes a new pair.
    senders_.clear();
    runTask(a_->dispose());
    runTask(b_->dispose());
    a_.reset();
    // The connection's onTrack handler refers to this round's track list, so it has to be gone
    // before the list goes out of scope.
    b_.reset();
  }
}

}  // namespace

namespace {

TEST_F(MediaBridgeLoopback, DataPacketsRoundTripThroughTheProxies) {
  KeyProviderOptions options;
  options.ratchetSalt = "LKFrameEncryptionKey";
  auto provider = runTask(FrameCryptorFactoryImpl::instance().createDefaultKeyProvider(options));
  ASSERT_TRUE(provider);
  ASSERT_TRUE(runTask(provider->setSharedKey("room key", 0)));
  auto cryptor = runTask(DataPacketCryptorFactoryImpl::instance().createDataPacketCryptor(
      Algorithm::kAesGcm, *provider));
  ASSERT_TRUE(cryptor) << cryptor.error().toStdString();
  const QByteArray message("{\"text\":\"hi\"}");
  auto sealed = runTask(cryptor->encrypt("alice", 0, message));
  ASSERT_TRUE(sealed) << sealed.error().toStdString();
  EXPECT_NE(sealed->data, message);
  auto opened = runTask(cryptor->decrypt("alice", *sealed));
  ASSERT_TRUE(opened) << opened.error().toStdString();
  EXPECT_EQ(opened->data, message);
  // The change is made on a copy, so the packet that has just opened correctly differs from the
  // refused one in nothing else.
  EncryptedPacket tampered = *sealed;
  // Flips one bit of the second byte. AES-GCM authenticates the whole ciphertext, so a single
  // changed bit has to make decryption fail instead of giving slightly different text.
  tampered.data[1] = char(tampered.data[1] ^ 4);
  auto refused = runTask(cryptor->decrypt("alice", tampered));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "decryptDataPacket failed: Decrypt failed");
  ASSERT_TRUE(runTask(cryptor->dispose()));
}

}  // namespace

namespace {

// Paints the whole picture one grey and counts the frames it was given.
struct PaintGrey : VideoProcessor {
  CapturedVideoFrame process(CapturedVideoFrame frame) override {
    ++frames;
    const QSize size = frame.size();
    // A row in memory can be longer than the picture is wide, so each row is filled on its own,
    // starting at a multiple of the plane's stride.
    frame.write([&](uint8_t* const planes[3], const int strides[3]) {
      for (int y = 0; y < size.height(); ++y)
        memset(planes[0] + y * strides[0], 200, size_t(size.width()));
      // The two chroma planes have half the size, rounded up: 320x240 gives 160x120, and a width
      // of 321 would give 161. The value 128 is neutral chroma, which makes the picture grey.
      for (int p = 1; p < 3; ++p)
        for (int y = 0; y < (size.height() + 1) / 2; ++y)
          memset(planes[p] + y * strides[p], 128, size_t((size.width() + 1) / 2));
    });
    return frame;
  }
  // Atomic because the test reads it while frames may still be processed on another thread.
  std::atomic<int> frames = 0;
};

struct MeanLuma : VideoFrameObserver {
  void onFrame(const RawVideoFrame& frame) override {
    quint64 sum = 0;
    // Steps from row to row by the stride but adds up only the visible width, so padding does not
    // enter the mean. The 64-bit sum has room for large pictures.
    for (int y = 0; y < frame.height; ++y)
      for (int x = 0; x < frame.width; ++x) sum += frame.planes[0][y * frame.strides[0] + x];
    luma = double(sum) / (double(frame.width) * frame.height);
  }
  // Starts at -1, which no mean of pixel values can be, so a check made before the first frame
  // cannot pass by chance.
  std::atomic<double> luma = -1;
};

TEST_F(MediaBridgeLoopback, ACameraProcessorChangesWhatIsSentAndShown) {
  makePair();
  QList<RTCTrackEvent> tracks;
  b_->onTrack = [&](const RTCTrackEvent& e) { tracks.append(e); };
  auto stream = runTask(RTCFactoryNative::getUserMedia(
      {{"video", QVariantMap{{"width", 320}, {"height", 240}, {"frameRate", 15}}}}));
  ASSERT_TRUE(stream) << stream.error().toStdString();
  const QString trackId = stream->videoTracks[0].id;
  // The cast gives null for an unknown id as well as for a track that is not a video track, and
  // the next assertion stops the test in both cases.
  auto camera = std::dynamic_pointer_cast<LocalVideoTrack>(plugin_->wrappedLocalTrack(trackId));
  ASSERT_TRUE(camera);
  ASSERT_TRUE(camera->processing());
  EXPECT_EQ(camera->processing()->size(), QSize(320, 240));
  EXPECT_EQ(camera->videoTrack().get(), plugin_->localTrack(trackId));
  auto shown = std::make_shared<MeanLuma>();
  // The renderer is added before the processor and still has to see the painted picture, so the
  // order of the two calls does not decide what is shown.
  camera->addRenderer(shown);
  auto grey = std::make_shared<PaintGrey>();
  camera->addProcessing(grey);
  ASSERT_TRUE(runTask(a_->addTrack(stream->videoTracks[0], {stream->streamId})));
  negotiate();
  ASSERT_TRUE(bothConnected());
  ASSERT_TRUE(waitUntil([&] { return tracks.size() == 1; }, 15000));
  PeerConnection* far = plugin_->peerConnection(b_->peerConnectionId());
  const QString remoteId = tracks[0].track.id;
  ASSERT_TRUE(waitUntil([&] { return far->decodedFrames(remoteId) > 15; }, 15000));
  // The sender may repeat a frame to keep its rate, so the far side can be a frame ahead.
  EXPECT_TRUE(waitUntil([&] { return grey->frames > 15; }, 15000)) << grey->frames;
  // The far side decodes the processor's picture, not the camera's; here it is shown the same.
  EXPECT_NEAR(far->decodedLevel(remoteId), 200, 4.0);
  // The local renderer gets the picture before any encoding, so half a step is enough here, where
  // the far side is allowed 4.
  EXPECT_NEAR(shown->luma, 200, 0.5);

  // Without the processor the camera's own picture goes out again.
  camera->removeProcessing(grey);
  // Read after the removal, so any later call of the processor would raise the count above this
  // value.
  const int painted = grey->frames;
  // Painted frames may still be on their way, so this waits until the level has moved more than 20
  // away from 200 before the picture is compared with the camera's.
  ASSERT_TRUE(waitUntil([&] { return qAbs(far->decodedLevel(remoteId) - 200) > 20; }, 10000))
      << far->decodedLevel(remoteId);
  waitUntil([] { return false; }, 1000);
  EXPECT_EQ(grey->frames, painted) << "a removed processor is not called again";
  EXPECT_NEAR(far->decodedLevel(remoteId), plugin_->localTrack(trackId)->capturedLevel(), 4.0);
  camera->removeRenderer(shown);
}

TEST_F(MediaBridgeLoopback, AMicrophoneWrapperHearsTheCaptureChain) {
  auto stream = runTask(RTCFactoryNative::getUserMedia({{"audio", true}}));
  ASSERT_TRUE(stream);
  auto microphone = std::dynamic_pointer_cast<LocalAudioTrack>(
      plugin_->wrappedLocalTrack(stream->audioTracks[0].id));
  ASSERT_TRUE(microphone);
  struct Count : AudioRenderer {
    void render(const PcmBuffer& b) override {
      frames = b.frames;
      rate = b.sampleRate;
      // Raised last, so a test that sees this count go up also finds frames and rate filled in.
      ++buffers;
    }
    std::atomic<int> frames = 0, rate = 0, buffers = 0;
  };
  auto renderer = std::make_shared<Count>();
  microphone->addRenderer(renderer);
  EXPECT_TRUE(waitUntil([&] { return renderer->buffers > 5; }, 5000));
  EXPECT_EQ(renderer->frames, 480) << "10 ms at 48 kHz";
  EXPECT_EQ(renderer->rate, 48000);
  microphone->removeRenderer(renderer);
  EXPECT_TRUE(AudioManager::sharedInstance().capturePostProcessingAdapter().isEmpty());
  EXPECT_EQ(plugin_->wrappedLocalTrack(QStringLiteral("no such track")), nullptr);
}

}  // namespace

namespace {

// The sender capability of a codec by its kind and name, as an application would pick it.
QVariantMap senderCodec(const QString& kind, const QString& name) {
  // Gives back the capability as the host told it, ready to be passed to setCodecPreferences. The
  // name has to match in upper and lower case, as in "video/H264" or "audio/opus"; an empty map
  // means that there is no such codec.
  const QVariantList codecs =
      hostCall("getRtpSenderCapabilities", {{"kind", kind}}).value.toMap().value("codecs").toList();
  for (const QVariant& codec : codecs)
    if (codec.toMap().value("mimeType") == kind + QLatin1Char('/') + name) return codec.toMap();
  return {};
}
QVariantMap videoCodec(const QString& name) { return senderCodec(QStringLiteral("video"), name); }

// The encoding name of the first payload type of a description's video section.
QString firstVideoCodec(const QString& sdp) {
  // From "m=video 9 UDP/TLS/RTP/SAVPF 96 97" this captures 96, the first and thus preferred type.
  // The second pattern then finds "a=rtpmap:96 VP8/90000" and gives "VP8". Without a video section
  // the result is empty.
  static const QRegularExpression section(QStringLiteral("m=video \\d+ \\S+ (\\d+)"));
  const QString pt = section.match(sdp).captured(1);
  const QRegularExpression rtpmap(QStringLiteral("a=rtpmap:%1 ([^/]+)/").arg(pt));
  return rtpmap.match(sdp).captured(1);
}

TEST_F(MediaBridgeLoopback, AVideoSenderEncodesTheCodecNegotiatedForIt) {
  struct Case {
    const char* what;
    QString codec;
    bool senderOffers;  // else the far side offers to receive, preferring the codec
  };
  const QList<Case> cases{{"the near side's preference, H.264", "H264", true},
                          {"the near side's preference, VP9", "VP9", true},
                          {"the offer's first choice, H.264", "H264", false},
                          {"the offer's first choice, VP9", "VP9", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QVariantMap preferred = videoCodec(c.codec);
    if (preferred.isEmpty()) GTEST_SKIP() << "this machine has no " << c.codec.toStdString();
    makePair();
    QList<RTCTrackEvent> tracks;
    QList<RTCTrackEvent> atA;
    b_->onTrack = [&](const RTCTrackEvent& e) { tracks.append(e); };
    a_->onTrack = [&](const RTCTrackEvent& e) { atA.append(e); };
    auto stream = runTask(RTCFactoryNative::getUserMedia(
        {{"video", QVariantMap{{"width", 320}, {"height", 240}, {"frameRate", 15}}}}));
    ASSERT_TRUE(stream);
    // a_ makes the offer in all cases; what changes is which side has the camera. The other side
    // is the one whose decoded picture is checked.
    RTCPeerConnectionNative& receiving = c.senderOffers ? *b_ : *a_;
    if (c.senderOffers) {
      ASSERT_TRUE(runTask(a_->addTrack(stream->videoTracks[0], {stream->streamId})));
      // The preferences have to be set before negotiate(), because they decide which codecs the
      // offer lists and in what order.
      ASSERT_TRUE(hostCall("setCodecPreferences", {{"peerConnectionId", a_->peerConnectionId()},
                                                   {"transceiverId", ""},
                                                   {"codecs", QVariantList{preferred}}})
                      .isValue());
      negotiate();
    } else {
      ASSERT_TRUE(
          hostCall("addTransceiver", {{"peerConnectionId", a_->peerConnectionId()},
                                      {"mediaType", "video"},
                                      {"transceiverInit", QVariantMap{{"direction", "recvonly"}}}})
              .isValue());
      // VP8 stays in the offer as second choice, so the answering side has an alternative. That it
      // sends the tested codec shows that it follows the offer's order.
      ASSERT_TRUE(
          hostCall("setCodecPreferences", {{"peerConnectionId", a_->peerConnectionId()},
                                           {"transceiverId", ""},
                                           {"codecs", QVariantList{preferred, videoCodec("VP8")}}})
              .isValue());
      // Written out instead of using negotiate(), because b_ has to add its camera between
      // receiving the offer and answering. The track then goes into the video section that the
      // offer opened for receiving.
      auto offer = runTask(a_->createOffer({}));
      ASSERT_TRUE(offer);
      ASSERT_TRUE(runTask(a_->setLocalDescription(*offer)));
      ASSERT_TRUE(runTask(b_->setRemoteDescription(*offer)));
      ASSERT_TRUE(runTask(b_->addTrack(stream->videoTracks[0], {stream->streamId})));
      auto answer = runTask(b_->createAnswer());
      ASSERT_TRUE(answer);
      ASSERT_TRUE(runTask(b_->setLocalDescription(*answer)));
      ASSERT_TRUE(runTask(a_->setRemoteDescription(*answer)));
    }
    // b_ answers in all cases, so its local description shows what was agreed. Two checks are
    // needed: the call may fail, and it may succeed without there being a description.
    auto answer = runTask(b_->getLocalDescription());
    ASSERT_TRUE(answer && *answer);
    EXPECT_EQ(firstVideoCodec((*answer)->sdp), c.codec) << (*answer)->sdp.toStdString();
    ASSERT_TRUE(bothConnected());
    QList<RTCTrackEvent>& received = c.senderOffers ? tracks : atA;
    ASSERT_TRUE(waitUntil([&] { return received.size() == 1; }, 15000));
    PeerConnection* far = plugin_->peerConnection(receiving.peerConnectionId());
    const QString remoteId = received[0].track.id;
    ASSERT_TRUE(waitUntil([&] { return far->decodedFrames(remoteId) > 15; }, 15000))
        << "nothing decoded";
    EXPECT_NEAR(far->decodedLevel(remoteId),
                plugin_->localTrack(stream->videoTracks[0].id)->capturedLevel(), 4.0);
    runTask(a_->dispose());
    runTask(b_->dispose());
    a_.reset();
    b_.reset();
  }
}

}  // namespace

namespace {

// The RTP packets that reach a connection's RTP session, by payload type, before anything of it
// is decoded: what the far side put on the wire, once SRTP is undone. A RED packet whose first
// block header has its F bit set carries a redundant copy of an earlier packet (RFC 2198).
class ArrivingPayloads {
public:
  // Finds the rtpbin inside webrtcbin and takes a reference to it. If there is none, rtpbin_ stays
  // null, found() gives false and nothing is watched.
  explicit ArrivingPayloads(GstElement* webrtcbin) {
    forEachElementMadeBy(webrtcbin, "rtpbin", [this](GstElement* rtpbin) {
      rtpbin_ = GST_ELEMENT(gst_object_ref(rtpbin));
    });
    if (!rtpbin_) return;
    // Sessions made later announce their pads; those that exist are watched now.
    g_signal_connect(rtpbin_, "pad-added", G_CALLBACK(+[](GstElement*, GstPad* pad, gpointer self) {
                       static_cast<ArrivingPayloads*>(self)->watch(pad);
                     }),
                     this);
    GstIterator* pads = gst_element_iterate_sink_pads(rtpbin_);
    GValue item = G_VALUE_INIT;
    while (gst_iterator_next(pads, &item) == GST_ITERATOR_OK) {
      watch(GST_PAD(g_value_get_object(&item)));
      // The value holds a reference to the pad. Resetting it drops that reference and makes the
      // value fit for the next step; watch() takes a reference of its own for the pads it keeps.
      g_value_reset(&item);
    }
    g_value_unset(&item);
    gst_iterator_free(pads);
  }
  // The test resets its connections before this object goes out of scope, so the references taken
  // earlier are what keeps rtpbin and its pads valid here.
  ~ArrivingPayloads() {
    if (!rtpbin_) return;
    // The signal handler goes first, so no new pad joins the list while it is being walked. Then
    // the probes go, because they point to this object, and the references last.
    g_signal_handlers_disconnect_by_data(rtpbin_, this);
    for (const auto& [pad, probe] : probes_) gst_pad_remove_probe(pad, probe);
    for (const auto& [pad, probe] : probes_) gst_object_unref(pad);
    gst_object_unref(rtpbin_);
  }
  // The payload type counted as RED; the test looks for the same number at the head of the
  // answer's audio line.
  static constexpr int kRedPayload = 63;
  bool found() const { return rtpbin_ != nullptr; }
  int redundant() const {
    std::lock_guard lock(mutex_);
    return redundant_;
  }
  // A payload type not seen yet gives 0.
  int count(int payloadType) const {
    std::lock_guard lock(mutex_);
    return counts_.value(payloadType);
  }

private:
  void watch(GstPad* pad) {
    // Lets through only the pads on which rtpbin takes in RTP. The signal also announces its
    // source pads, and the walk also meets the RTCP sinks, whose names start differently.
    if (GST_PAD_DIRECTION(pad) != GST_PAD_SINK ||
        !g_str_has_prefix(GST_PAD_NAME(pad), "recv_rtp_sink_"))
      return;
    const gulong probe = gst_pad_add_probe(
        pad, GST_PAD_PROBE_TYPE_BUFFER,
        [](GstPad*, GstPadProbeInfo* info, gpointer self) {
          GstRTPBuffer rtp = GST_RTP_BUFFER_INIT;
          if (gst_rtp_buffer_map(GST_PAD_PROBE_INFO_BUFFER(info), GST_MAP_READ, &rtp)) {
            auto* payloads = static_cast<ArrivingPayloads*>(self);
            std::lock_guard lock(payloads->mutex_);
            const int type = gst_rtp_buffer_get_payload_type(&rtp);
            ++payloads->counts_[type];
            const auto* payload = static_cast<const guint8*>(gst_rtp_buffer_get_payload(&rtp));
            // The length is checked before the first byte is read. The F bit is the top one: a
            // block of type 111 reads 0xEF when another block follows and 0x6F when it is the
            // last, so only the former counts as redundant.
            if (type == kRedPayload && gst_rtp_buffer_get_payload_len(&rtp) > 0 &&
                (payload[0] & 0x80) != 0)
              ++payloads->redundant_;
            gst_rtp_buffer_unmap(&rtp);
          }
          return GST_PAD_PROBE_OK;
        },
        this, nullptr);
    std::lock_guard lock(mutex_);
    probes_.emplace_back(GST_PAD(gst_object_ref(pad)), probe);
  }

  GstElement* rtpbin_ = nullptr;
  // The probes count on streaming threads while the test reads, so both take this lock. It is
  // mutable so that the const readers can lock it.
  mutable std::mutex mutex_;
  QMap<int, int> counts_;
  int redundant_ = 0;
  // Each pad is stored with a reference of its own and the id needed to remove its probe.
  std::vector<std::pair<GstPad*, gulong>> probes_;
};

TEST_F(MediaBridgeLoopback, AMicrophoneRepeatsEachPacketInTheNextWhereTheAnswerChoseRedundancy) {
  const QVariantMap opus = senderCodec(QStringLiteral("audio"), QStringLiteral("opus"));
  const QVariantMap red = senderCodec(QStringLiteral("audio"), QStringLiteral("red"));
  ASSERT_FALSE(red.isEmpty()) << "redundant audio is among the sender's codecs";
  struct Case {
    const char* what;
    QVariantList preferences;
    bool redundant;
  };
  // The middle case shows that offering RED is not enough: it is used only where it comes first.
  const QList<Case> cases{{"Opus alone", {opus}, false},
                          {"Opus preferred", {opus, red}, false},
                          {"redundant Opus preferred", {red, opus}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QList<RTCTrackEvent> tracks;
    MediaStreamNative stream;
    ASSERT_NO_FATAL_FAILURE(pairSendingMicrophone(tracks, stream));
    ASSERT_TRUE(hostCall("setCodecPreferences", {{"peerConnectionId", a_->peerConnectionId()},
                                                 {"transceiverId", ""},
                                                 {"codecs", c.preferences}})
                    .isValue());
    ASSERT_NO_FATAL_FAILURE(negotiate());
    auto answer = runTask(b_->getLocalDescription());
    ASSERT_TRUE(answer && *answer);
    // The first payload type on the audio line is the one chosen, so 63 must stand there in the
    // redundant case and must not in the other two.
    EXPECT_EQ((*answer)->sdp.contains(QStringLiteral("m=audio 9 UDP/TLS/RTP/SAVPF 63")),
              c.redundant)
        << (*answer)->sdp.toStdString();
    PeerConnection* far = plugin_->peerConnection(b_->peerConnectionId());
    // Set up before waiting for the connection, so that early packets are counted as well.
    ArrivingPayloads arriving(far->webrtcbin());
    ASSERT_TRUE(arriving.found());
    ASSERT_TRUE(bothConnected());
    ASSERT_TRUE(waitUntil([&] { return tracks.size() == 1; }, 15000))
        << arriving.count(63) << " redundant, " << arriving.count(111) << " plain";
    // Sound is heard either way: the far side takes the redundancy apart before decoding.
    ASSERT_TRUE(waitUntil([&] { return far->decodedLevel(tracks[0].track.id) > 0; }, 10000));
    if (c.redundant) {
      EXPECT_TRUE(waitUntil([&] { return arriving.redundant() > 20; }, 10000))
          << "each packet carries the one before: " << arriving.redundant() << " of "
          << arriving.count(63);
    } else {
      // Waits for more than 20 packets of either kind first; otherwise a count of zero redundant
      // ones could just mean that nothing had arrived.
      ASSERT_TRUE(waitUntil([&] { return arriving.count(63) + arriving.count(111) > 20; }, 10000));
      EXPECT_EQ(arriving.redundant(), 0) << arriving.count(63) << " RED, " << arriving.count(111);
    }
    runTask(a_->dispose());
    runTask(b_->dispose());
    a_.reset();
    b_.reset();
  }
}

}  // namespace
