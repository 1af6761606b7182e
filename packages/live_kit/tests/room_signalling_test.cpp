/*
 * Joins real Room objects to a LiveKitTestServer over wss and checks the signalling side of a
 * call: address building, joins and leaves, pings, speaker updates, rejoins and refusals. Tests
 * steer the server through its switches and drop calls, then read the outcome twice: from the
 * Room's state, signals and last error, and from the sessions and requests the server recorded.
 * Changes pushed by the server arrive asynchronously, so tests wait for them, and a signal spy is
 * created before the action that fires it. Several tests also capture the log to prove that the
 * access token does not leak into it.
 */
#include "common/deployment_settings.h"
#include "live_kit/room.h"

#include <gtest/gtest.h>
#include <QSignalSpy>
#include <QUrlQuery>

#include "support/async.h"
#include "support/livekit_server.h"
#include "support/test_certificates.h"

using live_kit::Room;
using live_kit::SignalOptions;

namespace {

// The trusted CA is process-wide state, so it is set before each test and reset after it. Rooms
// are locals of the test bodies and are therefore destroyed before the server, which is a member
// here.
class RoomSignalling : public ::testing::Test {
protected:
  void SetUp() override {
    DeploymentSettings settings;
    settings.extraCaCertificates = {TestCertificates::get().caCertificate};
    DeploymentSettings::setCurrent(settings);
  }
  void TearDown() override { DeploymentSettings::setCurrent(DeploymentSettings{}); }

  // Each join goes to room "r1", which is why two Rooms in one test see each other.
  bool join(Room& room, const QString& identity, const QString& name = {},
            SignalOptions options = {}) {
    return runTask(
        room.connect(server.url(), server.token("r1", identity, name), std::move(options)), 10000);
  }
  // Keeps the order of remoteParticipants(); the callers compare with one name or none, so they
  // don't depend on that order.
  static QStringList identities(const Room& room) {
    QStringList out;
    for (const auto& p : room.remoteParticipants()) out << p.identity;
    return out;
  }

  LiveKitTestServer server;
};

}  // namespace

TEST(RoomIdentity, TheMemberPartIsTheTextBeforeTheFirstTilde) {
  // The first tilde cuts, so "u1~a~b" gives "u1" and not "u1~a". Without a tilde the whole
  // identity is the member part, and a leading tilde leaves it empty.
  const std::pair<QString, QString> cases[] = {
      {"u1~phone", "u1"}, {"u1~a~b", "u1"}, {"u1", "u1"}, {"~x", ""}, {"", ""}};
  for (const auto& [identity, sso] : cases) EXPECT_EQ(live_kit::ssoIdOf(identity), sso);
}

TEST(RoomAddress, TheSignallingAddressCarriesTheJoinParameters) {
  SignalOptions options;
  options.autoSubscribe = false;
  // The base ends in a slash and has its own query: the path must join to "/base/rtc" without a
  // double slash, and x=1 must be dropped.
  const QUrl url = live_kit::signalUrl(QUrl("wss://rooms.test/base/?x=1"), "tok", options);
  EXPECT_EQ(url.path(), QStringLiteral("/base/rtc"));
  const QUrlQuery query(url);
  EXPECT_EQ(query.queryItemValue("access_token"), QStringLiteral("tok"));
  EXPECT_EQ(query.queryItemValue("protocol"), QStringLiteral("16"));
  EXPECT_EQ(query.queryItemValue("auto_subscribe"), QStringLiteral("0"));
  EXPECT_FALSE(query.hasQueryItem("x"));
  // Only the token's value is hidden, up to the next "&"; the rest of the message stays readable.
  EXPECT_EQ(live_kit::withoutTokens("wss://h/rtc?access_token=abc.def&x=1 failed"),
            QStringLiteral("wss://h/rtc?access_token=<hidden>&x=1 failed"));
}

TEST_F(RoomSignalling, AnAddressThatIsNotWssFailsAndOpensNoSocket) {
  LogCapture log;
  const QString token = server.token("r1", "u1");
  // All three point at the port the server really listens on, so zero accepted connections below
  // means the address was refused before dialling. The token is put into the address as well, so
  // the log check also covers a logged address.
  const QString addresses[] = {QStringLiteral("ws://127.0.0.1:%1").arg(server.port()),
                               QStringLiteral("https://127.0.0.1:%1").arg(server.port()),
                               QStringLiteral("127.0.0.1:%1").arg(server.port())};
  for (const QString& address : addresses) {
    Room room;
    EXPECT_FALSE(runTask(room.connect(address + "?access_token=" + token, token)));
    ASSERT_TRUE(room.lastError());
    EXPECT_EQ(room.lastError()->kind, live_kit::SignalError::Kind::insecureAddress);
    EXPECT_EQ(room.state(), Room::State::disconnected);
  }
  EXPECT_EQ(server.connectionsAccepted(), 0);
  EXPECT_TRUE(log.contains("LiveKit: connection error "));
  EXPECT_FALSE(log.text().contains(token)) << log.text().toStdString();
}

TEST_F(RoomSignalling, JoinsSeeEachOtherArriveAndLeave) {
  Room a;
  Room b;
  ASSERT_TRUE(join(a, "u1~desk", "Ann"));
  EXPECT_EQ(a.localParticipant().identity, QStringLiteral("u1~desk"));
  EXPECT_EQ(a.localParticipant().name, QStringLiteral("Ann"));
  ASSERT_TRUE(join(b, "u2~desk", "Bo"));
  // No wait is needed here: whoever is already in the room is known once the join completes. Ann
  // learns of Bo only through a later update, hence the wait that follows.
  EXPECT_EQ(identities(b), QStringList{"u1~desk"});
  ASSERT_TRUE(waitUntil([&] { return identities(a) == QStringList{"u2~desk"}; }));
  EXPECT_EQ(a.remoteParticipant("u2~desk")->name, QStringLiteral("Bo"));

  const LiveKitTestServer::Participant* seen = server.participant("u1~desk");
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->requestPath, QStringLiteral("/rtc"));
  EXPECT_EQ(seen->query.value("protocol"), QStringLiteral("16"));
  EXPECT_EQ(seen->query.value("auto_subscribe"), QStringLiteral("1"));

  QSignalSpy gone(&a, &Room::participantDisconnected);
  b.disconnect();
  ASSERT_TRUE(waitUntil([&] { return identities(a).isEmpty(); }));
  EXPECT_EQ(gone.count(), 1);
  EXPECT_EQ(server.participant("u2~desk")->leftWith, livekit::CLIENT_INITIATED);
  EXPECT_EQ(b.state(), Room::State::disconnected);
}

TEST_F(RoomSignalling, KindsAndAttributesOfOthersAreKept) {
  // Added before the join, so the agent is already present when connect finishes; its removal
  // reaches the room later and has to be awaited.
  server.addScriptedParticipant("r1", "agent-1", "Helper", livekit::ParticipantInfo::AGENT,
                                {{"lk.agent.state", "listening"}});
  Room room;
  ASSERT_TRUE(join(room, "u1"));
  const auto agent = room.remoteParticipant("agent-1");
  ASSERT_TRUE(agent);
  EXPECT_TRUE(agent->isAgent());
  EXPECT_EQ(agent->attributes.value("lk.agent.state"), QStringLiteral("listening"));
  server.removeScriptedParticipant("agent-1");
  EXPECT_TRUE(waitUntil([&] { return !room.remoteParticipant("agent-1"); }));
}

TEST_F(RoomSignalling, PingsAreAnsweredAtTheJoinsInterval) {
  Room room;
  ASSERT_TRUE(join(room, "u1"));
  ASSERT_TRUE(waitUntil([&] { return room.signal().pongsReceived() >= 1; }, 8000));
  const auto* p = server.participant("u1");
  ASSERT_TRUE(p);
  ASSERT_FALSE(p->requests.isEmpty());
  // Nothing is published in this test, so a ping is the first request the server records.
  EXPECT_EQ(p->requests.first().message_case(), livekit::SignalRequest::kPingReq);
  EXPECT_EQ(room.state(), Room::State::connected);
}

TEST_F(RoomSignalling, SpeakerUpdatesMarkWhoSpeaks) {
  Room a;
  Room b;
  ASSERT_TRUE(join(a, "u1"));
  ASSERT_TRUE(join(b, "u2"));
  QSignalSpy speakers(&a, &Room::activeSpeakersChanged);
  // u1 is in the same update with level 0 and must appear neither in the signal's list nor as
  // speaking.
  server.sendSpeakers("r1", {{"u2", 0.6f}, {"u1", 0.0f}});
  ASSERT_TRUE(waitUntil([&] { return speakers.count() == 1; }));
  EXPECT_EQ(speakers.first().first().toStringList(), QStringList{"u2"});
  EXPECT_TRUE(a.remoteParticipant("u2")->speaking);
  EXPECT_FLOAT_EQ(a.remoteParticipant("u2")->audioLevel, 0.6f);
  EXPECT_FALSE(a.localParticipant().speaking);
}

TEST_F(RoomSignalling, ALostSocketIsAnsweredWithOneFullRejoin) {
  Room room;
  ASSERT_TRUE(join(room, "u1"));
  QSignalSpy back(&room, &Room::reconnected);
  server.dropSocket("u1");
  ASSERT_TRUE(waitUntil([&] { return back.count() == 1; }));
  EXPECT_EQ(room.state(), Room::State::connected);
  // The server keeps ended sessions in its list: two entries are the lost one and a single rejoin,
  // while a third would mean a repeated attempt.
  int sessions = 0;
  for (const auto& p : server.participants()) sessions += p.identity == QLatin1String("u1");
  EXPECT_EQ(sessions, 2);
}

TEST_F(RoomSignalling, ARejoinThatIsNotAnsweredDisconnects) {
  Room room;
  SignalOptions options;
  options.joinTimeout = std::chrono::milliseconds(300);
  ASSERT_TRUE(join(room, "u1", {}, options));
  QSignalSpy gone(&room, &Room::disconnected);
  // Switched off after the first join has succeeded and before the drop; in the other order the
  // rejoin could still be answered.
  server.answerJoins = false;
  server.dropSocket("u1");
  ASSERT_TRUE(waitUntil([&] { return gone.count() == 1; }));
  EXPECT_EQ(room.state(), Room::State::disconnected);
  EXPECT_EQ(room.lastError()->kind, live_kit::SignalError::Kind::timeout);
}

TEST_F(RoomSignalling, MissedPongsCountAsALostConnection) {
  server.pingTimeoutSeconds = 1;
  server.answerPings = false;
  Room room;
  ASSERT_TRUE(join(room, "u1"));
  QSignalSpy lost(&room, &Room::reconnecting);
  // At least one, not exactly one: the server goes on ignoring pings, so a rejoined session can be
  // lost again.
  ASSERT_TRUE(waitUntil([&] { return lost.count() >= 1; }, 10000));
}

TEST_F(RoomSignalling, AnUnansweredJoinFailsWithoutShowingTheToken) {
  server.answerJoins = false;
  LogCapture log;
  Room room;
  SignalOptions options;
  options.joinTimeout = std::chrono::milliseconds(300);
  const QString token = server.token("r1", "u1");
  EXPECT_FALSE(runTask(room.connect(server.url(), token, options)));
  ASSERT_TRUE(room.lastError());
  EXPECT_EQ(room.lastError()->kind, live_kit::SignalError::Kind::timeout);
  // The socket did open, once, so the failure is the missing join answer and not an unreachable
  // server.
  EXPECT_EQ(server.connectionsAccepted(), 1);
  EXPECT_TRUE(log.contains("LiveKit: connection error "));
  EXPECT_FALSE(log.text().contains(token));
  EXPECT_FALSE(log.text().contains("access_token"));
}

TEST_F(RoomSignalling, ASecondDeviceOfTheSameIdentityReplacesTheFirstWithoutALeave) {
  Room first;
  Room second;
  ASSERT_TRUE(join(first, "u1~desk"));
  QSignalSpy gone(&first, &Room::disconnected);
  ASSERT_TRUE(join(second, "u1~desk"));
  ASSERT_TRUE(waitUntil([&] { return gone.count() == 1; }));
  EXPECT_EQ(first.disconnectReason(), livekit::DUPLICATE_IDENTITY);
  const auto& sessions = server.participants();
  // A rejoin by the replaced client would add a third session and could push out the second in
  // turn. The front entry is the first device's session.
  ASSERT_EQ(sessions.size(), 2u);
  for (const auto& request : sessions.front().requests)
    EXPECT_NE(request.message_case(), livekit::SignalRequest::kLeave);
  EXPECT_EQ(second.state(), Room::State::connected);
}

TEST_F(RoomSignalling, AnAddressNobodyAnswersFailsAsAConnectionFailure) {
  Room room;
  const QString token = server.token("r1", "u1");
  EXPECT_FALSE(runTask(room.connect("wss://127.0.0.1:1", token), 10000));
  ASSERT_TRUE(room.lastError());
  EXPECT_EQ(room.lastError()->kind, live_kit::SignalError::Kind::connectionFailed);
  EXPECT_FALSE(room.lastError()->message.contains(token));
}

TEST_F(RoomSignalling, AnUntrustedServerIsRefused) {
  // Undoes what SetUp set, and must come before connect. The empty participant list shows that no
  // join got through.
  DeploymentSettings::setCurrent(DeploymentSettings{});  // the test CA is not trusted now
  Room room;
  EXPECT_FALSE(runTask(room.connect(server.url(), server.token("r1", "u1")), 10000));
  ASSERT_TRUE(room.lastError());
  EXPECT_EQ(room.lastError()->kind, live_kit::SignalError::Kind::connectionFailed);
  EXPECT_TRUE(server.participants().empty());
}

TEST_F(RoomSignalling, ABadTokenIsRefused) {
  Room room;
  // Address and CA are the ones that work elsewhere, so the altered token alone causes the
  // refusal.
  EXPECT_FALSE(runTask(room.connect(server.url(), server.token("r1", "u1") + "x"), 10000));
  EXPECT_EQ(room.state(), Room::State::disconnected);
}
