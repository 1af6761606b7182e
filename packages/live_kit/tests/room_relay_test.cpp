// Two (or three) of our own clients in one room, their media and data forwarded by the test room
// server's forwarding end, which decodes and opens nothing. Each client's connections go through
// the bridge of this process with fake devices (a sine microphone) and ICE on 127.0.0.1.
#include "live_kit/e2ee_manager.h"
#include "live_kit/room.h"
#include "media_bridge/host/peer_connection.h"

#include <QDir>
#include <QNetworkInterface>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryFile>
#include <algorithm>

#include "bridge_fixture.h"
#include "support/async.h"
#include "support/livekit_relay.h"

using live_kit::Room;

namespace {

class RoomRelay : public BridgeInProcess {
protected:
  void closeBeforeTheBridge() override {
    rooms_.clear();
    relay_.reset();
  }

  // A client in room "r1" with the microphone on and data channels, sealed with `key` (none: a
  // room without encryption).
  Room& joinWithMicrophone(const QString& identity, const QByteArray& key) {
    auto room = std::make_unique<Room>();
    room->dataChannels = true;
    if (!key.isEmpty()) {
      auto e2ee = runTask(live_kit::E2eeManager::create(key), 10000);
      EXPECT_TRUE(e2ee);
      if (e2ee) room->e2ee = e2ee->manager;
    }
    EXPECT_TRUE(
        runTask(room->connect(server_.url(), server_.token("r1", identity, identity)), 10000));
    const auto mic = runTask(room->setMicrophoneEnabled(true), 20000);
    EXPECT_TRUE(mic) << (mic ? "" : mic.error().toStdString());
    rooms_.push_back(std::move(room));
    return *rooms_.back();
  }

  // The remote microphone of `identity` as `room` receives it, once its media arrived.
  static std::optional<live_kit::RemoteTrack> microphoneOf(const Room& room,
                                                           const QString& identity) {
    const auto p = room.remoteParticipant(identity);
    if (!p) return std::nullopt;
    for (const auto& t : p->tracks)
      if (t.source == livekit::MICROPHONE && t.stream && !t.stream->audioTracks.isEmpty()) return t;
    return std::nullopt;
  }
  // The level of the sound `room` decodes from `identity`'s microphone (-1: nothing decoded), and
  // how many frames it decoded so far.
  std::pair<double, qint64> heard(const Room& room, const QString& identity) const {
    const auto mic = microphoneOf(room, identity);
    const PeerConnection* pc = plugin_->peerConnection(room.subscriberConnectionId());
    if (!mic || !pc) return {-1, 0};
    const QString track = mic->stream->audioTracks.first().id;
    return {pc->decodedLevel(track), pc->decodedFrames(track)};
  }
  double levelHeard(const Room& room, const QString& identity) const {
    return heard(room, identity).first;
  }
  // Whether `room` keeps decoding sound from `identity` now: a second's frames, loud ones among
  // them. The loudest is taken, not the last: a starved machine can hold one frame back and the
  // decoder fills its place with a fading guess.
  bool hearsNow(const Room& room, const QString& identity) const {
    const qint64 before = heard(room, identity).second;
    double loudest = -1;
    waitUntil(
        [&] {
          loudest = std::max(loudest, heard(room, identity).first);
          return false;
        },
        1000);
    const auto [level, after] = heard(room, identity);
    return after - before > 20 && std::max(loudest, level) > 0.01;
  }
  FrameCryptorState receiverState(const Room& room, const QString& identity) const {
    const auto mic = microphoneOf(room, identity);
    return mic ? room.cryptorStates().value(mic->sid) : FrameCryptorState::FrameCryptorStateNew;
  }
  // The packets `room` delivers, as they come.
  static std::shared_ptr<QList<livekit::DataPacket>> received(Room& room) {
    auto packets = std::make_shared<QList<livekit::DataPacket>>();
    QObject::connect(&room, &Room::dataReceived,
                     [packets](const livekit::DataPacket& p) { packets->append(p); });
    return packets;
  }
  static livekit::DataPacket userPacket(const std::string& payload, const std::string& topic) {
    livekit::DataPacket packet;
    packet.mutable_user()->set_payload(payload);
    packet.mutable_user()->set_topic(topic);
    return packet;
  }
  static bool sealedFrame(const QByteArray& payload) {
    // A sealed frame ends in its IV's length (12) and the key index (0).
    return payload.size() > 14 && payload.at(payload.size() - 2) == 12 &&
           payload.at(payload.size() - 1) == 0;
  }

  // The first address of this machine that is not a loopback one (the service's own client offers
  // no loopback candidates); "" when there is none.
  static QString outsideAddress() {
    for (const QHostAddress& a : QNetworkInterface::allAddresses())
      if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) return a.toString();
    return {};
  }

  std::unique_ptr<LiveKitRelay> relay_ = std::make_unique<LiveKitRelay>(server_);
  std::vector<std::unique_ptr<Room>> rooms_;
};

}  // namespace

TEST_F(RoomRelay, TwoClientsInAnEncryptedRoomHearEachOtherAndReadEachOthersDataSealedOnTheWay) {
  Room& ann = joinWithMicrophone("u1~a", "room-key");
  Room& bob = joinWithMicrophone("u2~b", "room-key");
  const auto annData = received(ann);
  const auto bobData = received(bob);

  // Each decodes the other's sine through its receiver's cryptor; the server forwarded sealed
  // Opus frames it never opened.
  for (const auto& [room, far] : {std::pair{&ann, "u2~b"}, std::pair{&bob, "u1~a"}}) {
    ASSERT_TRUE(waitUntil(
        [&] { return receiverState(*room, far) == FrameCryptorState::FrameCryptorStateOk; }, 20000))
        << far << ": " << relay_->packetsFrom(far, "audio") << " packets came, "
        << relay_->packetsTo(room->localParticipant().identity) << " went on; track "
        << microphoneOf(*room, far).has_value();
    EXPECT_TRUE(hearsNow(*room, far)) << far << " sounds " << levelHeard(*room, far);
    EXPECT_EQ(microphoneOf(*room, far)->encryption, livekit::Encryption::GCM);
    EXPECT_TRUE(sealedFrame(relay_->lastPayloadFrom(far, "audio")))
        << relay_->lastPayloadFrom(far, "audio").toHex().toStdString();
  }
  EXPECT_GT(relay_->packetsTo("u1~a"), 0);
  EXPECT_GT(relay_->packetsTo("u2~b"), 0);

  // Data both ways, on the reliable and the lossy channel: the far side reads the plain packet,
  // the server saw only its sealed form.
  ASSERT_TRUE(runTask(ann.publishData(userPacket("hello from Ann", "chat")), 15000));
  ASSERT_TRUE(runTask(bob.publishData(userPacket("hello from Bob", "chat"), false), 15000));
  ASSERT_TRUE(waitUntil([&] { return !bobData->isEmpty() && !annData->isEmpty(); }, 10000));
  const auto atBob = bobData->first();
  EXPECT_EQ(atBob.user().payload(), "hello from Ann");
  EXPECT_EQ(atBob.user().topic(), "chat");
  EXPECT_EQ(atBob.participant_identity(), "u1~a");
  const auto atAnn = annData->first();
  EXPECT_EQ(atAnn.user().payload(), "hello from Bob");
  EXPECT_EQ(atAnn.kind(), livekit::DataPacket::LOSSY);
  for (const QString& sender : {QStringLiteral("u1~a"), QStringLiteral("u2~b")}) {
    const auto seen = relay_->dataFrom(sender);
    ASSERT_EQ(seen.size(), 1) << sender.toStdString();
    EXPECT_EQ(seen[0].value_case(), livekit::DataPacket::kEncryptedPacket);
    EXPECT_EQ(seen[0].encrypted_packet().encryption_type(), livekit::Encryption::GCM);
    EXPECT_EQ(QByteArray::fromStdString(seen[0].SerializeAsString()).indexOf("hello from"), -1);
  }
}

TEST_F(RoomRelay, AClientWithAnotherKeyIsToldItsPacketsDoNotOpenAndHearsNothing) {
  Room& ann = joinWithMicrophone("u1~a", "room-key");
  Room& eve = joinWithMicrophone("u3~e", "another-key");
  const auto delivered = received(eve);
  QSignalSpy failed(&eve, &Room::dataDecryptionFailed);

  ASSERT_TRUE(waitUntil(
      [&] {
        return receiverState(eve, "u1~a") == FrameCryptorState::FrameCryptorStateDecryptionFailed;
      },
      20000));
  EXPECT_GT(relay_->packetsTo("u3~e"), 0);
  EXPECT_FALSE(hearsNow(eve, "u1~a")) << "no frame of Ann's opens: silence";

  ASSERT_TRUE(runTask(ann.publishData(userPacket("for the room only", "chat")), 15000));
  ASSERT_TRUE(waitUntil([&] { return !failed.isEmpty(); }, 10000));
  EXPECT_EQ(failed.first().first().toString(), "u1~a");
  waitUntil([] { return false; }, 300);
  EXPECT_TRUE(delivered->isEmpty()) << "a packet that does not open is not delivered";
}

TEST_F(RoomRelay, InARoomWithoutEncryptionDataAndSoundPassAsTheyAre) {
  Room& ann = joinWithMicrophone("u1~a", {});
  Room& bob = joinWithMicrophone("u2~b", {});
  const auto bobData = received(bob);
  ASSERT_TRUE(waitUntil([&] { return levelHeard(bob, "u1~a") > 0.01; }, 20000));
  EXPECT_TRUE(hearsNow(bob, "u1~a"));
  ASSERT_TRUE(runTask(ann.publishData(userPacket("plain", "chat")), 15000));
  ASSERT_TRUE(waitUntil([&] { return !bobData->isEmpty(); }, 10000));
  EXPECT_EQ(bobData->first().user().payload(), "plain");
  ASSERT_EQ(relay_->dataFrom("u1~a").size(), 1);
  EXPECT_EQ(relay_->dataFrom("u1~a")[0].user().payload(), "plain");
}

namespace {
// The service's own client (tests/peers/livekit/peer.mjs) as a process: its lines, and commands to
// it.
class JsPeer {
public:
  JsPeer(const QString& dir, const QString& caFile, const QStringList& arguments) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("SSL_CERT_FILE"), caFile);
    process_.setProcessEnvironment(environment);
    process_.setWorkingDirectory(dir);
    process_.start(QStringLiteral("node"), QStringList{QDir(dir).filePath("peer.mjs")} + arguments);
  }
  ~JsPeer() {
    process_.closeWriteChannel();
    if (!process_.waitForFinished(5000)) process_.kill();
    process_.waitForFinished(2000);
  }
  // The first line (from now on, when `fresh`) starting with `prefix`; "" after `timeoutMs`.
  QString waitFor(const QString& prefix, int timeoutMs = 20000, bool fresh = false) {
    const qsizetype from = fresh ? lines_.size() : 0;
    QString found;
    waitUntil(
        [&] {
          while (process_.canReadLine()) lines_ << QString::fromUtf8(process_.readLine()).trimmed();
          for (qsizetype i = from; i < lines_.size(); ++i)
            if (lines_[i].startsWith(prefix)) {
              found = lines_[i];
              return true;
            }
          return process_.state() == QProcess::NotRunning;
        },
        timeoutMs);
    if (found.isEmpty())
      ADD_FAILURE() << "no line " << prefix.toStdString() << "; the peer said:\n"
                    << lines_.join('\n').toStdString()
                    << QString::fromUtf8(process_.readAllStandardError()).toStdString();
    return found;
  }
  void send(const QString& line) { process_.write((line + QLatin1Char('\n')).toUtf8()); }

private:
  QProcess process_;
  QStringList lines_;
};

double rmsOf(const QString& line) { return line.section(QLatin1Char(' '), 2, 2).toDouble(); }
}  // namespace

// Run by the ctest entry "livekit_js_peer", which installs the client and names its folder in
// TARVO_LIVEKIT_PEER_DIR; disabled in the ordinary run.
TEST_F(RoomRelay, DISABLED_TheServicesOwnClientAndOursHearEachOtherAndExchangeSealedData) {
  const QString dir = qEnvironmentVariable("TARVO_LIVEKIT_PEER_DIR");
  ASSERT_FALSE(dir.isEmpty()) << "run through the ctest entry livekit_js_peer";
  const QString outside = outsideAddress();
  if (outside.isEmpty())
    GTEST_SKIP()
        << "the service's client needs an address that is not loopback; this machine has none";
  relay_.reset();  // it lets go of the server's hooks
  relay_ = std::make_unique<LiveKitRelay>(server_, QStringList{"127.0.0.1", outside});
  QTemporaryFile ca;
  ASSERT_TRUE(ca.open());
  ca.write(TestCertificates::get().caCertificate.toPem());
  ca.flush();

  Room& ann = joinWithMicrophone("u1~a", "room-key");
  const auto annData = received(ann);
  JsPeer peer(dir, ca.fileName(),
              {server_.url(), server_.token("r1", "node~n", "Node"), QStringLiteral("room-key")});
  ASSERT_FALSE(peer.waitFor("CONNECTED").isEmpty());
  ASSERT_FALSE(peer.waitFor("PUBLISHED").isEmpty());

  // Each decodes the other's sine.
  ASSERT_TRUE(waitUntil(
      [&] { return receiverState(ann, "node~n") == FrameCryptorState::FrameCryptorStateOk; },
      20000))
      << relay_->packetsFrom("node~n", "audio") << " packets came, " << relay_->packetsTo("u1~a")
      << " went on";
  EXPECT_TRUE(hearsNow(ann, "node~n")) << levelHeard(ann, "node~n");
  EXPECT_TRUE(sealedFrame(relay_->lastPayloadFrom("node~n", "audio")));
  peer.waitFor("SUBSCRIBED u1~a");
  peer.waitFor("RMS u1~a");
  EXPECT_GT(rmsOf(peer.waitFor("RMS u1~a", 5000, true)), 0.05);

  // Data both ways.
  ASSERT_TRUE(runTask(ann.publishData(userPacket("hello node", "chat")), 15000));
  EXPECT_EQ(peer.waitFor("DATA u1~a"), "DATA u1~a chat hello node");
  peer.send("SEND chat hello ann");
  ASSERT_TRUE(waitUntil([&] { return !annData->isEmpty(); }, 10000));
  EXPECT_EQ(annData->first().user().payload(), "hello ann");
  EXPECT_EQ(annData->first().user().topic(), "chat");

  // A client holding another key hears silence and is told why; what it sends does not open here.
  QSignalSpy failed(&ann, &Room::dataDecryptionFailed);
  JsPeer eve(dir, ca.fileName(),
             {server_.url(), server_.token("r1", "node~e", "Eve"), QStringLiteral("another-key")});
  ASSERT_FALSE(eve.waitFor("PUBLISHED").isEmpty());
  eve.waitFor("RMS u1~a");  // the first second may hold the decoder's start
  EXPECT_LT(rmsOf(eve.waitFor("RMS u1~a", 5000, true)), 0.01);
  ASSERT_TRUE(waitUntil(
      [&] {
        return receiverState(ann, "node~e") == FrameCryptorState::FrameCryptorStateDecryptionFailed;
      },
      20000));
  eve.send("SEND chat from eve");
  ASSERT_TRUE(waitUntil([&] { return !failed.isEmpty(); }, 10000));
  EXPECT_EQ(annData->size(), 1) << "nothing of Eve's is delivered";
}

// Ann's microphone moves to the second device mid-call (the one bridge of this process moves
// Bob's too): Bob goes on hearing her over the same track, now in the other device's tone (an
// octave up), with nothing negotiated again. Then Bob's room falls silent before it closes: what
// he receives still arrives, but is no longer heard.
TEST_F(RoomRelay, AMicrophoneSwitchIsHeardInTheNewTonesAndASilencedRoomHearsNothing) {
  Room& ann = joinWithMicrophone("u1~a", "room-key");
  Room& bob = joinWithMicrophone("u2~b", "room-key");
  const PeerConnection* atBob = plugin_->peerConnection(bob.subscriberConnectionId());
  ASSERT_NE(atBob, nullptr);
  auto toneOfAnn = [&] {
    const auto mic = microphoneOf(bob, "u1~a");
    return mic ? atBob->decodedTone(mic->stream->audioTracks.first().id) : 0.0;
  };
  auto near = [](double tone, double wanted) { return std::abs(tone - wanted) < wanted * 0.1; };
  ASSERT_TRUE(waitUntil([&] { return near(toneOfAnn(), 440); }, 20000)) << toneOfAnn();
  const QString annTrack = ann.localTracks().first().track.id;
  const int offers = int(std::count_if(
      server_.participant("u1~a")->requests.begin(), server_.participant("u1~a")->requests.end(),
      [](const livekit::SignalRequest& r) { return r.has_offer(); }));

  struct Case {
    const char* device;
    bool moves;
    double tone;
  };
  // One that is not there is refused and keeps the tone; the second fake microphone moves it.
  for (const Case& k : {Case{"nowhere", false, 440}, Case{"fake-microphone-2", true, 880}}) {
    SCOPED_TRACE(k.device);
    const HostReply reply = runTask(
        WebRTC::invokeMethod("selectAudioInput", QVariantMap{{"deviceId", k.device}}), 10000);
    EXPECT_EQ(reply.isValue(), k.moves) << reply.describe().toStdString();
    ASSERT_TRUE(waitUntil([&] { return near(toneOfAnn(), k.tone); }, 20000)) << toneOfAnn();
    EXPECT_TRUE(hearsNow(bob, "u1~a"));
  }
  EXPECT_EQ(ann.localTracks().first().track.id, annTrack) << "the same track goes on";
  EXPECT_EQ(std::count_if(server_.participant("u1~a")->requests.begin(),
                          server_.participant("u1~a")->requests.end(),
                          [](const livekit::SignalRequest& r) { return r.has_offer(); }),
            offers)
      << "nothing was negotiated again";

  runTask(bob.silence(), 10000);
  // A frame decoded before the silence may still be the last one measured; after it, none is
  // heard for a whole second.
  EXPECT_TRUE(waitUntil([&] { return levelHeard(bob, "u1~a") <= 0.01; }, 5000))
      << levelHeard(bob, "u1~a");
  EXPECT_FALSE(hearsNow(bob, "u1~a")) << levelHeard(bob, "u1~a");
  const qint64 before = heard(bob, "u1~a").second;
  EXPECT_TRUE(waitUntil([&] { return heard(bob, "u1~a").second > before + 20; }, 10000))
      << "the media still arrives";
}
