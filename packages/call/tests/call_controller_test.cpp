// Whole calls: the chat service over TLS, the room server over wss, media through the bridge.
#include "common/detached_task.h"
#include "live_kit/hardware.h"
#include "live_kit/media_devices.h"
#include "localization/translations.h"
#include "realtime/realtime_repository.h"
#include "realtime/realtime_usecases.h"

#include <QFile>
#include <QQuickItem>
#include <algorithm>

#include "support/centrifugo_server.h"
#include "support/qml_view.h"
#include "support/realtime_as_me.h"

#include "call_fixture.h"

using calls::CallLiveKitController;

namespace {

const livekit::TrackInfo* serverTrack(const LiveKitTestServer& room, const QString& identity,
                                      livekit::TrackSource source) {
  const auto* p = room.participant(identity);
  if (!p) return nullptr;
  for (const auto& t : p->tracks)
    if (t.source() == source) return &t;
  return nullptr;
}

class CallController : public CallFixture {
protected:
  // An answer that admits this device to a live call's room with `key`, sharing its characters.
  CallSessionEntity sessionWithKey(const QString& callId, const QString& key) {
    CallEntity call;
    call.id = callId;
    call.conversationId = QStringLiteral("c1");
    call.status = CallStatus::active;
    return CallSessionEntity(
        call,
        CallLiveKitEntity(room.url(), room.token(call.id, identity, QStringLiteral("Me")), key));
  }
};

QCoro::Task<Either<CallSessionEntity>> answerWith(CallSessionEntity session) { co_return session; }
// The member gives the call up while the service's answer is on its way.
QCoro::Task<Either<CallSessionEntity>> abandonThenAnswer(CallLiveKitController* c,
                                                         CallSessionEntity session) {
  co_await c->abandon();
  co_return session;
}

}  // namespace

TEST_F(CallController, StartingPublishesTheMicrophoneShowsTheOthersAndHangingUpLeaves) {
  auto c = makeController();
  ASSERT_TRUE(runTask(c->start("c1", "Team", false), 30000));
  EXPECT_TRUE(c->connected());
  EXPECT_FALSE(c->connecting());
  ASSERT_TRUE(c->call());
  const QString callId = c->call()->id;
  EXPECT_TRUE(c->isRinging()) << "a new call rings until someone answers";
  EXPECT_TRUE(c->ringbackPlaying()) << "the caller hears the ringback meanwhile";
  EXPECT_TRUE(QFile::exists(":/Tarvo/Call/assets/sounds/ringback.wav"));

  // The server sees the member with the microphone published, on media that arrived.
  const auto* me = room.participant(identity);
  ASSERT_NE(me, nullptr);
  EXPECT_EQ(me->room, callId);
  ASSERT_NE(serverTrack(room, identity, livekit::MICROPHONE), nullptr);
  EXPECT_EQ(serverTrack(room, identity, livekit::MICROPHONE)->encryption(),
            livekit::Encryption::GCM)
      << "the room's key seals what the member sends";
  ASSERT_TRUE(waitUntil([&] { return media->received(identity).contains("audio"); }, 15000));
  EXPECT_EQ(serverTrack(room, identity, livekit::CAMERA), nullptr) << "a voice call";
  ASSERT_EQ(c->participants().size(), 1);
  EXPECT_TRUE(c->participants()[0].isLocal);
  EXPECT_FALSE(c->participants()[0].microphoneMuted);

  // Someone joins with a camera: a second tile whose video arrives; a transcriber stays hidden.
  ASSERT_TRUE(runTask(media->addScriptedMedia(callId, "bob~phone", "Bob", true), 10000));
  room.addScriptedParticipant(callId, "transcriber-1", "Notes", livekit::ParticipantInfo::AGENT);
  ASSERT_TRUE(waitUntil(
      [&] { return c->participants().size() == 2 && c->participants()[1].hasVideo; }, 15000));
  EXPECT_TRUE(c->transcriberPresent());
  EXPECT_EQ(c->nameOf(c->participants()[1]), "Bob");
  EXPECT_EQ(c->peopleCount(), 2);
  EXPECT_NE(c->videoRenderer(c->participants()[1].videoTrackSid), nullptr);

  // Muting reaches the server and the member's own tile.
  runTask(c->toggleMicrophone(), 10000);
  EXPECT_FALSE(c->microphoneOn());
  ASSERT_TRUE(
      waitUntil([&] { return serverTrack(room, identity, livekit::MICROPHONE)->muted(); }, 5000));
  EXPECT_TRUE(c->participants()[0].microphoneMuted);

  runTask(c->hangUp(), 10000);
  EXPECT_FALSE(c->connected());
  EXPECT_FALSE(c->ringbackPlaying());
  EXPECT_TRUE(c->participants().isEmpty());
  EXPECT_EQ(requestCount("POST", "/api/calls/" + callId + "/leave/"), 1);
  ASSERT_TRUE(waitUntil([&] { return !room.participant(identity)->connected; }, 5000));
  EXPECT_EQ(room.participant(identity)->leftWith, livekit::CLIENT_INITIATED);
}

TEST_F(CallController, AStartRefusedBecauseACallRunsJoinsThatCall) {
  chat.calls.append(callObject("c9", "conv9", "active"));
  auto c = makeController();
  ASSERT_TRUE(runTask(c->start("conv9", "Team", false), 30000));
  EXPECT_EQ(c->callId(), "c9");
  EXPECT_EQ(requestCount("POST", "/api/calls/c9/join/"), 1);
  EXPECT_EQ(room.participant(identity)->room, "c9");
  EXPECT_FALSE(c->errorCode());
  EXPECT_FALSE(c->ringbackPlaying()) << "a call already answered has no ringback";
  runTask(c->hangUp(), 10000);
}

TEST_F(CallController, TheServiceEndingTheCallTearsTheRoomDownWithoutALeave) {
  auto c = makeController();
  ASSERT_TRUE(runTask(c->start("c1", "Team", false), 30000));
  CallEntity other = *c->call();
  other.id = "another";
  other.status = CallStatus::ended;
  c->onCallUpdated(other);
  EXPECT_TRUE(c->connected()) << "another call's end changes nothing";
  EXPECT_TRUE(c->ringbackPlaying());

  // Someone answers: the ringback stops.
  CallEntity answered = *c->call();
  answered.status = CallStatus::active;
  c->onCallUpdated(answered);
  EXPECT_FALSE(c->ringbackPlaying());

  CallEntity ended = *c->call();
  ended.status = CallStatus::ended;
  c->onCallUpdated(ended);
  ASSERT_TRUE(waitUntil([&] { return !c->connected(); }, 5000));
  ASSERT_TRUE(waitUntil([&] { return !room.participant(identity)->connected; }, 5000));
  EXPECT_EQ(requestCount("POST", "/api/calls/" + ended.id + "/leave/"), 0);
}

TEST_F(CallController, TheLoudspeakerIsPreferredForVideoCallsAndPreferredAgainOnceAnswered) {
  live_kit::Hardware& hardware = live_kit::Hardware::instance();
  for (const bool video : {false, true}) {
    SCOPED_TRACE(video ? "a video call" : "a voice call");
    hardware.setSpeakerphoneOn(!video, true);
    auto c = makeController();
    ASSERT_TRUE(runTask(c->start("c1", "Team", video), 30000));
    EXPECT_EQ(hardware.speakerOn(), video);
    EXPECT_FALSE(hardware.speakerForced());
    EXPECT_EQ(c->speakerPreferred(), video);
    EXPECT_FALSE(c->speakerForced());

    // Another room changes the preference meanwhile; the answer brings this call's back.
    hardware.setSpeakerphoneOn(!video, true);
    CallEntity answered = *c->call();
    answered.status = CallStatus::active;
    c->onCallUpdated(answered);
    EXPECT_EQ(hardware.speakerOn(), video);
    EXPECT_FALSE(hardware.speakerForced());

    // Forcing counts only for the loudspeaker.
    c->setSpeaker(true, true);
    EXPECT_TRUE(c->speakerForced());
    EXPECT_TRUE(hardware.speakerForced());
    c->setSpeaker(false, true);
    EXPECT_FALSE(c->speakerPreferred());
    EXPECT_FALSE(c->speakerForced());
    EXPECT_EQ(hardware.speakerOn(), false);
    EXPECT_FALSE(hardware.speakerForced());
    runTask(c->hangUp(), 10000);
    chat.calls.clear();
  }
}

TEST_F(CallController, TheSameMemberJoiningElsewhereSaysSoAndSendsNoLeave) {
  auto c = makeController();
  ASSERT_TRUE(runTask(c->start("c1", "Team", false), 30000));
  const QString callId = c->callId();
  // The same identity joins the room from another socket.
  live_kit::Room elsewhere;
  ASSERT_TRUE(runTask(elsewhere.connect(room.url(), room.token(callId, identity, "Me")), 10000));
  ASSERT_TRUE(waitUntil([&] { return !c->connected(); }, 10000));
  EXPECT_TRUE(snacks.contains(tr("call_moved_to_another_device")));
  EXPECT_EQ(requestCount("POST", "/api/calls/" + callId + "/leave/"), 0);
  elsewhere.disconnect();
}

TEST_F(CallController, GivingUpWhileTheServerAnswersHangsUpAfterTheAnswer) {
  chat.holdIf = [](const RecordedRequest& r) { return r.method == "POST"; };
  auto c = makeController();
  auto connecting = c->start("c1", "Team", false);
  ASSERT_TRUE(waitUntil([&] { return chat.heldCount() == 1; }, 10000));
  runTask(c->abandon());
  chat.holdIf = nullptr;
  chat.releaseHeld();
  EXPECT_FALSE(runTask(std::move(connecting), 20000));
  EXPECT_FALSE(c->connected());
  ASSERT_FALSE(chat.calls.isEmpty());
  const QString callId = QString::fromStdString(chat.calls.last()["id"].get<std::string>());
  EXPECT_EQ(requestCount("POST", "/api/calls/" + callId + "/leave/"), 1);
  EXPECT_EQ(room.participant(identity), nullptr) << "the room was never entered";
}

TEST_F(CallController, AJoinTheRoomNeverAnswersFailsAsAConnectionErrorAndHangsUp) {
  room.answerJoins = false;
  auto c = makeController();
  c->connectTimeout = std::chrono::milliseconds(300);
  EXPECT_FALSE(runTask(c->start("c1", "Team", false), 20000));
  EXPECT_FALSE(c->connected());
  EXPECT_FALSE(c->connecting());
  const QString callId = QString::fromStdString(chat.calls.last()["id"].get<std::string>());
  EXPECT_EQ(requestCount("POST", "/api/calls/" + callId + "/leave/"), 1);
}

// The room is entered but the microphone is never published: past the publish's own limit (well
// before the room's inner waits would give up) the connect fails and the call is left.
TEST_F(CallController, AMicrophoneTheRoomNeverPublishesFailsWithinItsLimitAndHangsUp) {
  room.answerAddTracks = false;
  auto c = makeController();
  c->publishTimeout = std::chrono::milliseconds(300);
  EXPECT_FALSE(runTask(c->start("c1", "Team", false), 5000));
  EXPECT_FALSE(c->connected());
  EXPECT_FALSE(c->connecting());
  EXPECT_FALSE(c->room()) << "the room is torn down";
  const QString callId = QString::fromStdString(chat.calls.last()["id"].get<std::string>());
  EXPECT_EQ(requestCount("POST", "/api/calls/" + callId + "/leave/"), 1);
  EXPECT_EQ(room.leavesFrom(identity), 1) << "the room hears the goodbye too";
}

// The host saying its devices changed has the device lists read again while the call is up, and
// no more once it is over.
TEST_F(CallController, ADeviceChangeListsTheDevicesAgainWhileTheCallIsUp) {
  auto c = makeController();
  ASSERT_TRUE(runTask(c->start("c1", "Team", false), 30000));
  ASSERT_TRUE(waitUntil([&] { return !c->microphones().isEmpty(); }));
  int listed = 0;
  QObject::connect(c.get(), &CallLiveKitController::devicesChanged, c.get(), [&] { ++listed; });
  const auto change = [] {
    HostMessenger::instance().postEvent(HostMessenger::Side::Library,
                                        QStringLiteral("FlutterWebRTC.Event"),
                                        QVariantMap{{"event", "onDeviceChange"}});
  };
  change();
  ASSERT_TRUE(waitUntil([&] { return listed == 1; }));
  EXPECT_FALSE(c->microphones().isEmpty());
  runTask(c->hangUp(), 10000);
  int relisted = 0;
  QObject::connect(&live_kit::MediaDevices::instance(), &live_kit::MediaDevices::deviceChanged,
                   c.get(), [&] { ++relisted; });
  change();
  ASSERT_TRUE(waitUntil([&] { return relisted == 1; }));
  EXPECT_EQ(listed, 1) << "the room's end ends the listening";
}

TEST_F(CallController, TheLobbyIsReadOnConnectingAndEachAnswerKeepsItCurrent) {
  Json call = callObject("c9", "conv9", "active");
  call["meeting"] = Json{{"id", "m1"}};
  chat.calls.append(call);
  chat.lobbies["m1"] = {
      Json{{"id", "g1"}, {"name", "Ann"}, {"knocked_at", "2026-03-01T10:00:00Z"}},
      Json{{"id", "g2"}, {"name", ""}, {"knocked_at", "2026-03-01T10:01:00Z"}},
      Json{{"id", "g3"}, {"name", "Cid"}, {"knocked_at", "2026-03-01T10:02:00Z"}}};
  auto c = makeController();
  ASSERT_TRUE(runTask(c->join("c9", std::nullopt, "Team", false), 30000));
  ASSERT_TRUE(waitUntil([&] { return c->lobbyGuests().size() == 3; }, 5000));
  const auto guest = [&](const char* id) {
    for (const auto& g : c->lobbyGuests())
      if (g.id == QLatin1String(id)) return g;
    return LobbyGuestEntity{QString::fromLatin1(id), {}, {}};
  };
  const auto ids = [&] {
    QStringList out;
    for (const auto& g : c->lobbyGuests()) out << g.id;
    return out;
  };

  // Admitting: the service's remaining list replaces the banner's.
  EXPECT_TRUE(runTask(c->answerLobbyGuest(guest("g1"), true), 10000));
  EXPECT_EQ(requestCount("POST", "/api/meetings/m1/lobby/g1/admit/"), 1);
  EXPECT_EQ(ids(), QStringList({"g2", "g3"}));

  // A guest who left meanwhile: gone from the list, and the answer counts as done.
  chat.lobbies["m1"].removeLast();
  EXPECT_TRUE(runTask(c->answerLobbyGuest(guest("g3"), false), 10000));
  EXPECT_EQ(requestCount("POST", "/api/meetings/m1/lobby/g3/decline/"), 1);
  EXPECT_EQ(ids(), QStringList({"g2"}));
  EXPECT_FALSE(c->errorCode());

  // Any other refusal keeps the list and says why.
  chat.override("POST", QRegularExpression("^/api/meetings/m1/lobby/g2/admit/$"),
                [](const RecordedRequest&) {
                  return StubResponse::json(Json{{"code", "call_full"}}, 409);
                });
  EXPECT_FALSE(runTask(c->answerLobbyGuest(guest("g2"), true), 10000));
  EXPECT_EQ(c->errorCode(), "call_full");
  EXPECT_EQ(ids(), QStringList({"g2"}));

  runTask(c->hangUp(), 10000);
  EXPECT_TRUE(c->lobbyGuests().isEmpty()) << "the tear-down empties the lobby";
}

// A meeting's call whose host hears the lobby's events on the member's channel, as the program
// does; `heard` counts the "meeting.lobby" events once the controller has had each of them.
class LobbyFollowing : public CallFixture {
protected:
  void SetUp() override {
    CallFixture::SetUp();
    linkRealtimeAsMe(chat, realtime);
    realtime.setPingInterval(0);
    repository = realtimeAsMe(realtime);
    locator.registerLazy<StreamRealtimeEventsUseCase>(
        [this] { return std::make_shared<StreamRealtimeEventsUseCase>(repository); });
    locator.registerLazy<WhenSubscribedUseCase>(
        [this] { return std::make_shared<WhenSubscribedUseCase>(repository); });
    Json call = callObject("c9", "conv9", "active");
    call["meeting"] = Json{{"id", "m1"}};
    chat.calls.append(call);
    chat.lobbies["m1"] = {guestJson("g1", "Ann")};
  }
  void TearDown() override {
    heardEvents.cancel();
    runTask(repository->disconnect());
    CallFixture::TearDown();
  }
  static Json guestJson(const char* id, const char* name) {
    return Json{{"id", id}, {"name", name}, {"knocked_at", "2026-03-01T10:00:00Z"}};
  }
  // The controller, joined; its listener comes before the test's, so an event the test has
  // heard has reached the controller first.
  std::shared_ptr<CallLiveKitController> joined() {
    auto c = makeController();
    heardEvents = repository->events().listen([this](const RealtimeEvent& e) {
      if (e.body.value("event", "") == "meeting.lobby") ++heard;
    });
    QObject::connect(c.get(), &CallLiveKitController::lobbyChanged, c.get(), [this] { ++changes; });
    EXPECT_TRUE(runTask(c->join("c9", std::nullopt, "Team", false), 30000));
    return c;
  }
  static QStringList ids(const CallLiveKitController& c) {
    QStringList out;
    for (const auto& g : c.lobbyGuests()) out << g.id;
    return out;
  }

  CentrifugoTestServer realtime{TestCertificates::get().serverConfiguration()};
  std::shared_ptr<RealtimeRepository> repository;
  Subscription heardEvents;
  int heard = 0;
  int changes = 0;
};

// A guest who knocks while the host's first read of the lobby is on its way stays on the banner:
// the knock is newer than what the read answers.
TEST_F(LobbyFollowing, AKnockHeardWhileTheLobbyIsReadOutlivesTheReadsAnswer) {
  chat.holdIf = [](const RecordedRequest& r) {
    return r.method == "GET" && r.path == "/api/meetings/m1/lobby/";
  };
  auto c = joined();
  ASSERT_TRUE(c);
  ASSERT_TRUE(waitUntil([&] { return chat.heldCount() == 1; }));
  chat.knockOnMeetingAs(guestJson("g2", "Bo"), "m1");
  ASSERT_TRUE(waitUntil([&] { return heard == 1; }));
  const int before = changes;
  chat.holdIf = {};
  chat.releaseHeld();
  // The answer and what waited for it are applied together.
  ASSERT_TRUE(waitUntil([&] { return changes > before; }));
  EXPECT_EQ(ids(*c), QStringList({"g1", "g2"})) << "the knock was lost to the older answer";
  runTask(c->hangUp(), 10000);
}

// The same for the answer to a guest: the lobby it gives is older than a knock heard meanwhile.
TEST_F(LobbyFollowing, AKnockHeardWhileAGuestIsAnsweredOutlivesTheAnswer) {
  auto c = joined();
  ASSERT_TRUE(c);
  ASSERT_TRUE(waitUntil([&] { return ids(*c) == QStringList({"g1"}); }));
  chat.holdIf = [](const RecordedRequest& r) {
    return r.method == "POST" && r.path == "/api/meetings/m1/lobby/g1/admit/";
  };
  QCoro::Task<bool> admitting = c->answerLobbyGuest(LobbyGuestEntity{"g1", "Ann", {}}, true);
  // The service let the guest in and said so on the channel; its answer is still on its way.
  ASSERT_TRUE(waitUntil([&] { return chat.heldCount() == 1 && heard == 1; }));
  chat.knockOnMeetingAs(guestJson("g3", "Cid"), "m1");
  ASSERT_TRUE(waitUntil([&] { return heard == 2; }));
  const int before = changes;
  chat.holdIf = {};
  chat.releaseHeld();
  EXPECT_TRUE(runTask(std::move(admitting), 10000));
  EXPECT_GT(changes, before);
  EXPECT_EQ(ids(*c), QStringList({"g3"})) << "the knock was lost to the older answer";
  runTask(c->hangUp(), 10000);
}

// The realtime service is out of reach when the host's call connects: the lobby is read at once,
// without its channel. A guest who knocks before the channel comes is in no event the host hears;
// once the server follows the member's channel, the lobby is read again and the guest shows.
TEST_F(LobbyFollowing, AKnockHeardBeforeALateChannelShowsOnceTheChannelComes) {
  runTask(repository->disconnect());
  realtime.stopListening();
  runTask(repository->connect(QStringLiteral("me")));
  auto c = joined();
  ASSERT_TRUE(c);
  ASSERT_TRUE(waitUntil([&] { return ids(*c) == QStringList({"g1"}); }))
      << "the read did not wait for a channel that is not coming";
  chat.knockOnMeetingAs(guestJson("g2", "Bo"), "m1");
  const int readsBefore = requestCount("GET", "/api/meetings/m1/lobby/");
  ASSERT_TRUE(realtime.resumeListening());
  ASSERT_TRUE(realtime.waitFor([&] { return realtime.subscribers("user:me").size() == 1; }, 20000));
  EXPECT_TRUE(waitUntil([&] {
    return ids(*c) == QStringList({"g1", "g2"});
  })) << "the knock before the channel stayed off the banner";
  EXPECT_EQ(requestCount("GET", "/api/meetings/m1/lobby/"), readsBefore + 1);
  EXPECT_EQ(heard, 0) << "the knock came in no event";
  runTask(c->hangUp(), 10000);
}

TEST_F(CallController, ACallWithoutAMeetingNeverAsksForALobby) {
  auto c = makeController();
  ASSERT_TRUE(runTask(c->start("c1", "Team", false), 30000));
  EXPECT_FALSE(runTask(c->answerLobbyGuest(LobbyGuestEntity{"g1", "Ann", {}}, true), 5000));
  // The leave goes out after whatever the connected call asked for, and is answered after it came.
  const QString leave = "/api/calls/" + c->callId() + "/leave/";
  runTask(c->hangUp(), 10000);
  ASSERT_EQ(requestCount("POST", leave), 1);
  for (const auto& r : chat.requests)
    EXPECT_FALSE(r.path.contains("/lobby")) << r.path.toStdString();
}

TEST_F(CallController, ASecondDeviceTakesTheOthersVideoOnlyPublishesNothingAndSendsNoLeave) {
  Json running = callObject("c9", "conv9", "active");
  running["my_state"] = "joined";  // the member is in the call on the first device
  chat.calls.append(running);
  ASSERT_TRUE(runTask(media->addScriptedMedia("c9", "bob~phone", "Bob", true), 10000));
  auto c = makeController();
  ASSERT_TRUE(runTask(c->join("c9", std::nullopt, "Team", false, true), 30000));
  EXPECT_TRUE(c->companion());
  EXPECT_FALSE(c->microphoneOn());
  EXPECT_FALSE(c->cameraOn());
  ASSERT_TRUE(waitUntil(
      [&] { return c->participants().size() == 2 && c->participants()[1].hasVideo; }, 15000));

  const auto* me = room.participant(identity);
  ASSERT_NE(me, nullptr);
  EXPECT_EQ(me->query.value("auto_subscribe"), "0");
  EXPECT_TRUE(me->tracks.isEmpty()) << "a second device publishes nothing";
  QString bobVideo, bobAudio;
  for (const auto& t : room.participant("bob~phone")->tracks)
    (t.type() == livekit::VIDEO ? bobVideo : bobAudio) = QString::fromStdString(t.sid());
  EXPECT_EQ(me->subscribed, QSet<QString>{bobVideo}) << "video only";
  // Bob's microphone never reaches this device: his video, subscribed with it, has come.
  ASSERT_TRUE(waitUntil(
      [&] {
        const auto bob = c->room()->remoteParticipant("bob~phone");
        return bob && std::any_of(bob->tracks.cbegin(), bob->tracks.cend(), [&](const auto& t) {
                 return t.sid == bobVideo && t.stream.has_value();
               });
      },
      15000));
  const auto bob = c->room()->remoteParticipant("bob~phone");
  ASSERT_TRUE(bob);
  for (const auto& t : bob->tracks) EXPECT_EQ(t.stream.has_value(), t.sid == bobVideo);
  EXPECT_TRUE(media->received(identity).isEmpty());

  runTask(c->hangUp(), 10000);
  EXPECT_FALSE(c->connected());
  EXPECT_EQ(requestCount("POST", "/api/calls/c9/leave/"), 0) << "the member stays in the call";
}

TEST_F(CallController, AVideoIsAskedForAtItsLargestViewAndSwitchedOffWhileNoViewShowsIt) {
  auto c = makeController();
  ASSERT_TRUE(runTask(c->start("c1", "Team", false), 30000));
  ASSERT_TRUE(runTask(media->addScriptedMedia(c->callId(), "bob~phone", "Bob", true), 10000));
  ASSERT_TRUE(waitUntil(
      [&] { return c->participants().size() == 2 && c->participants()[1].hasVideo; }, 15000));
  const QString sid = c->participants()[1].videoTrackSid;
  const auto settings = [&] { return room.participant(identity)->trackSettings.value(sid); };
  const auto told = [&] { return room.participant(identity)->trackSettings.contains(sid); };

  // Arrived but shown nowhere: switched off.
  ASSERT_TRUE(waitUntil([&] { return told() && settings().disabled(); }, 5000));

  // Two views of it: the server is asked for the larger one.
  auto view = QmlView::fromText(
      R"(
import QtQuick
import Tarvo.Call
Item {
    width: 800; height: 600
    required property CallLiveKitController controller
    required property string sid
    CallVideoViewport { objectName: "small"; width: 320; height: 180; controller: parent.controller; trackSid: parent.sid }
    CallVideoViewport { objectName: "large"; y: 200; width: 640; height: 360; controller: parent.controller; trackSid: parent.sid }
}
)",
      {{"controller", QVariant::fromValue(static_cast<QObject*>(c.get()))}, {"sid", sid}});
  ASSERT_TRUE(view && view->root());
  ASSERT_TRUE(waitUntil([&] { return !settings().disabled() && settings().width() == 640; }, 5000));
  EXPECT_EQ(settings().height(), 360u);

  // The large one hidden: the small one's size; both hidden: off again.
  view->item("large")->setVisible(false);
  ASSERT_TRUE(waitUntil([&] { return settings().width() == 320; }, 5000));
  EXPECT_EQ(settings().height(), 180u);
  EXPECT_FALSE(settings().disabled());
  view.reset();
  ASSERT_TRUE(waitUntil([&] { return settings().disabled(); }, 5000))
      << "a view that is gone shows nothing";
  runTask(c->hangUp(), 10000);
}

namespace {
// The system's permissions: the microphone allowed, the camera refused.
class CameraRefused : public PermissionHandlerPlatform {
public:
  QCoro::Task<PermissionStatus> checkPermissionStatus(Permission p) override {
    co_return p == Permission::camera ? PermissionStatus::denied : PermissionStatus::granted;
  }
  QCoro::Task<QHash<Permission, PermissionStatus>> requestPermissions(
      QList<Permission> permissions) override {
    QHash<Permission, PermissionStatus> answers;
    for (Permission p : permissions)
      answers.insert(
          p, p == Permission::camera ? PermissionStatus::denied : PermissionStatus::granted);
    co_return answers;
  }
  QCoro::Task<bool> openAppSettings() override { co_return false; }
};
}  // namespace

TEST_F(CallController, AVideoCallWithTheCameraRefusedGoesOnAsAVoiceCall) {
  PermissionHandlerPlatform::setInstance(std::make_unique<CameraRefused>());
  const struct Restore {
    ~Restore() { PermissionHandlerPlatform::setInstance(nullptr); }
  } restore;
  auto c = makeController();
  ASSERT_TRUE(runTask(c->start("c1", "Team", true), 30000));
  EXPECT_TRUE(c->connected());
  EXPECT_TRUE(c->microphoneOn());
  EXPECT_FALSE(c->cameraOn());
  EXPECT_NE(serverTrack(room, identity, livekit::MICROPHONE), nullptr);
  EXPECT_EQ(serverTrack(room, identity, livekit::CAMERA), nullptr) << "nothing of the camera";
  ASSERT_TRUE(chat.last("POST", "/api/conversations/c1/calls/"));
  EXPECT_EQ(chat.last("POST", "/api/conversations/c1/calls/")->json(), (Json{{"video", false}}))
      << "the service hears of a voice call";
  runTask(c->hangUp(), 10000);
}

// While the room server holds the join, each way the call can end ends the connect at once (long
// before the join's own time-out), with the leave sent exactly when the call is still the member's
// to leave and nothing of the room left open.
TEST_F(CallController, AJoinUnderWayEndsAtOnceHoweverTheCallEnds) {
  struct Case {
    const char* name;
    std::function<void(calls::CallLiveKitController&, const QString& callId,
                       live_kit::Room& elsewhere)>
        act;
    int leaves;
    bool movedAway;
  };
  const std::vector<Case> cases{
      {"the member hangs up",
       [](calls::CallLiveKitController& c, const QString&, live_kit::Room&) {
         runTask(c.abandon());
       },
       1, false},
      {"the call ends (declined or ended elsewhere)",
       [](calls::CallLiveKitController& c, const QString&, live_kit::Room&) {
         CallEntity ended = *c.call();
         ended.status = CallStatus::ended;
         c.onCallUpdated(ended);
       },
       0, false},
      {"the room server drops the socket",
       [this](calls::CallLiveKitController&, const QString&, live_kit::Room&) {
         room.dropSocket(identity);
       },
       1, false},
      {"the same member joins on another device",
       [this](calls::CallLiveKitController&, const QString& callId, live_kit::Room& elsewhere) {
         detachLogged(
             [](live_kit::Room* r, QString url, QString token) -> QCoro::Task<void> {
               co_await r->connect(url, token);
             }(&elsewhere, room.url(), room.token(callId, identity, "Me")),
             "the other device's join");
       },
       0, true},
  };
  int conversation = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    snacks.clear();
    room.holdJoins = true;
    auto c = makeController();
    // Far beyond what the test waits: an end that came from the time-out would fail it.
    c->connectTimeout = std::chrono::milliseconds(120000);
    auto connecting = c->start(QStringLiteral("held-%1").arg(++conversation), "Team", false);
    ASSERT_TRUE(waitUntil([&] { return room.heldJoins() == 1; }, 20000));
    ASSERT_TRUE(c->connecting());
    const QString callId = c->callId();
    live_kit::Room elsewhere;
    k.act(*c, callId, elsewhere);
    EXPECT_FALSE(runTask(std::move(connecting), 20000));
    EXPECT_FALSE(c->connecting());
    EXPECT_FALSE(c->connected());
    EXPECT_EQ(c->room(), nullptr);
    ASSERT_TRUE(waitUntil(
        [&] { return requestCount("POST", "/api/calls/" + callId + "/leave/") == k.leaves; },
        10000));
    EXPECT_EQ(snacks.contains(tr("call_moved_to_another_device")), k.movedAway);
    EXPECT_EQ(c->errorCodeText(), k.leaves == 0 && !k.movedAway ? "call_not_live" : "")
        << "a call that ended meanwhile is worded as ended";
    room.releaseHeldJoins();
    EXPECT_EQ(room.heldJoins(), 0);
    if (k.movedAway) {
      ASSERT_TRUE(
          waitUntil([&] { return elsewhere.state() == live_kit::Room::State::connected; }, 10000));
      elsewhere.disconnect();
    } else {
      EXPECT_TRUE(room.participant(identity) == nullptr || !room.participant(identity)->connected);
    }
  }
}

// The room server's other faults: a refused token ends the call with its leave; a join answered
// late but within the time-out connects; one answered after the time-out finds nobody waiting.
TEST_F(CallController, ARefusedTokenOrALateJoinEndsAsTheJoinsTimeOutSays) {
  struct Case {
    const char* name;
    bool badToken;
    std::chrono::milliseconds timeout;
    bool releaseWhileWaiting;
    bool connects;
  };
  const std::vector<Case> cases{
      {"a token the room server refuses", true, std::chrono::milliseconds(120000), false, false},
      {"a join answered late, within the time-out", false, std::chrono::milliseconds(120000), true,
       true},
      {"a join answered after the time-out", false, std::chrono::milliseconds(400), false, false},
  };
  int conversation = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    if (k.badToken)
      chat.roomToken = [](const QString&, const RecordedRequest&) {
        return QStringLiteral("not.a.token");
      };
    else
      chat.roomToken = [this](const QString& callId, const RecordedRequest&) {
        return room.token(callId, identity, QStringLiteral("Me"));
      };
    room.holdJoins = !k.badToken;
    auto c = makeController();
    c->connectTimeout = k.timeout;
    auto connecting = c->start(QStringLiteral("late-%1").arg(++conversation), "Team", false);
    if (k.releaseWhileWaiting) {
      ASSERT_TRUE(waitUntil([&] { return room.heldJoins() == 1; }, 20000));
      room.releaseHeldJoins();
    }
    EXPECT_EQ(runTask(std::move(connecting), 30000), k.connects);
    EXPECT_EQ(c->connected(), k.connects);
    EXPECT_FALSE(c->connecting());
    const QString callId = c->callId();
    room.releaseHeldJoins();
    EXPECT_EQ(room.heldJoins(), 0) << "nothing waits for an answer any more";
    if (k.connects) {
      EXPECT_TRUE(room.participant(identity)->connected);
      runTask(c->hangUp(), 10000);
    }
    EXPECT_EQ(requestCount("POST", "/api/calls/" + callId + "/leave/"), 1);
    ASSERT_TRUE(waitUntil(
        [&] { return !room.participant(identity) || !room.participant(identity)->connected; },
        10000));
  }
}

// Transcription: starting shows at once and asks the service; with no transcriber joining, the
// room is the judge again after the override time; a transcriber that joins keeps it on, and only
// the member who started it may stop it. Someone else's transcription cannot be stopped here.
TEST_F(CallController, TranscriptionShowsAtOnceHoldsUntilTheRoomAgreesAndOnlyItsStarterStopsIt) {
  auto c = makeController();
  c->transcriptionOverrideTime = std::chrono::milliseconds(300);
  ASSERT_TRUE(runTask(c->start("c1", "Team", false), 30000));
  const QString callId = c->callId();
  const QString path = "/api/calls/" + callId + "/transcription/";
  EXPECT_FALSE(c->transcriptionOn());
  EXPECT_TRUE(c->canToggleTranscription());

  // On, without a transcriber coming: it shows at once, then falls back to the room's word.
  ASSERT_TRUE(runTask(c->toggleTranscription(), 10000));
  EXPECT_EQ(chat.last("POST", path)->json(), (Json{{"enabled", true}}));
  EXPECT_TRUE(c->transcriptionOn());
  EXPECT_TRUE(c->transcriptionMine());
  EXPECT_FALSE(c->transcriptionBusy());
  ASSERT_TRUE(waitUntil([&] { return !c->transcriptionOn(); }, 10000))
      << "the override ends when the room never agreed";
  EXPECT_FALSE(c->transcriptionMine());

  // On again, and the transcriber joins: the room agrees, the member may stop it.
  ASSERT_TRUE(runTask(c->toggleTranscription(), 10000));
  room.addScriptedParticipant(callId, "transcriber-1", "Notes", livekit::ParticipantInfo::AGENT,
                              {{"tarvo.role", "transcriber"}});
  ASSERT_TRUE(waitUntil([&] { return c->transcriberPresent(); }, 10000));
  EXPECT_TRUE(c->transcriptionOn());
  EXPECT_TRUE(c->canToggleTranscription());
  ASSERT_TRUE(runTask(c->toggleTranscription(), 10000));
  EXPECT_EQ(chat.last("POST", path)->json(), (Json{{"enabled", false}}));
  EXPECT_FALSE(c->transcriptionOn()) << "off at once, though the transcriber is still there";
  room.removeScriptedParticipant("transcriber-1");
  ASSERT_TRUE(waitUntil([&] { return !c->transcriberPresent(); }, 10000));
  EXPECT_FALSE(c->transcriptionOn());

  // Someone else's transcription: it shows, but this member cannot stop it.
  room.addScriptedParticipant(callId, "transcriber-2", "Notes", livekit::ParticipantInfo::AGENT);
  ASSERT_TRUE(waitUntil([&] { return c->transcriptionOn(); }, 10000));
  EXPECT_FALSE(c->transcriptionMine());
  EXPECT_FALSE(c->canToggleTranscription());
  const int asked = requestCount("POST", path);
  EXPECT_FALSE(runTask(c->toggleTranscription(), 10000));
  EXPECT_EQ(requestCount("POST", path), asked) << "nothing was asked of the service";
  runTask(c->hangUp(), 10000);
  EXPECT_FALSE(c->transcriptionOn());
}

// A camera is held to 1.7 Mb/s: its full layer is announced so and its encoder is set so;
// the microphone allows redundant audio in this encrypted room.
TEST_F(CallController, TheCameraIsCappedAsAnnouncedAndTheMicrophoneAllowsRedundantAudio) {
  auto c = makeController();
  ASSERT_TRUE(runTask(c->start("c1", "Team", true), 30000));
  ASSERT_TRUE(c->cameraOn());
  EXPECT_TRUE(waitUntil(
      [&] {
        return videoCap(*c, livekit::CAMERA) == std::pair<uint32_t, int>{1700000, 1700000};
      },
      15000))
      << videoCap(*c, livekit::CAMERA).first << " " << videoCap(*c, livekit::CAMERA).second;
  bool microphoneSeen = false;
  for (const auto& r : room.participant(identity)->requests)
    if (r.has_add_track() && r.add_track().source() == livekit::MICROPHONE) {
      microphoneSeen = true;
      EXPECT_FALSE(r.add_track().disable_red());
      EXPECT_EQ(r.add_track().encryption(), livekit::Encryption::GCM);
    }
  EXPECT_TRUE(microphoneSeen);
  // The camera is announced in VP8 for its own capture; the backup codec, VP8 as well, needs no
  // second announcement. The room keeps both, and the microphone's redundant audio.
  const auto* me = room.participant(identity);
  ASSERT_NE(me, nullptr);
  bool cameraSeen = false;
  for (const auto& r : me->requests)
    if (r.has_add_track() && r.add_track().source() == livekit::CAMERA) {
      cameraSeen = true;
      ASSERT_EQ(r.add_track().simulcast_codecs_size(), 1);
      EXPECT_EQ(r.add_track().simulcast_codecs(0).codec(), "vp8");
      EXPECT_EQ(r.add_track().simulcast_codecs(0).cid(), r.add_track().cid());
    }
  EXPECT_TRUE(cameraSeen);
  for (const auto& t : me->tracks) {
    if (t.source() == livekit::CAMERA) {
      ASSERT_EQ(t.codecs_size(), 1);
      EXPECT_EQ(t.codecs(0).mime_type(), "video/VP8");
      // Its layers (simulcast), the full one held to the camera's cap.
      ASSERT_EQ(t.codecs(0).layers_size(), 3);
      EXPECT_EQ(t.codecs(0).layers(0).quality(), livekit::LOW);
      EXPECT_EQ(t.codecs(0).layers(2).quality(), livekit::HIGH);
      EXPECT_EQ(t.codecs(0).layers(2).bitrate(), 1700000U);
    }
    if (t.source() == livekit::MICROPHONE) {
      EXPECT_FALSE(t.disable_red());
    }
  }
  runTask(c->hangUp(), 10000);
}

TEST_F(CallController, TheCallsKeyIsWipedFromTheAnswerAndLeavesTheBridgeWhenTheCallEnds) {
  QString key = QString::fromLatin1("the key of this one call");
  const QByteArray keyBytes(key.toLatin1().constData(), key.size());  // a copy of its own
  const CallSessionEntity session = sessionWithKey(QStringLiteral("c-key"), key);
  auto c = makeController();
  ASSERT_TRUE(runTask(
      c->connectTo([session](bool) { return answerWith(session); }, {}, "Team", false), 30000));
  // The answer's text shares its characters with `key`: they are wiped, not merely dropped.
  EXPECT_EQ(key, QString(keyBytes.size(), QChar(0))) << "the answer still holds the key";

  ASSERT_TRUE(c->room() && c->room()->e2ee);
  const QString provider = c->room()->e2ee->keyProvider().id();
  const auto exported = [&provider] {
    return runTask(WebRTC::invokeMethod(QStringLiteral("keyProviderExportSharedKey"),
                                        QVariantMap{{"keyProviderId", provider}, {"keyIndex", 0}}),
                   10000);
  };
  ASSERT_TRUE(exported().isValue());
  EXPECT_EQ(exported().value.toMap().value("result").toByteArray(), keyBytes)
      << "the bridge seals the call with the key";

  runTask(c->hangUp(), 10000);
  EXPECT_TRUE(waitUntil([&] { return !exported().isValue(); }, 10000))
      << "the bridge still holds the key of a call that ended";
  EXPECT_EQ(exported().error.message, "Invalid keyProvider");
}

// A connect given up before its encryption step wipes the answer's key as well.
TEST_F(CallController, AConnectGivenUpBeforeItsEncryptionWipesTheCallsKey) {
  QString key = QString::fromLatin1("the key of a call given up");
  const qsizetype length = key.size();
  const CallSessionEntity session = sessionWithKey(QStringLiteral("c-gone"), key);
  auto c = makeController();
  EXPECT_FALSE(
      runTask(c->connectTo([c = c.get(), session](bool) { return abandonThenAnswer(c, session); },
                           {}, "Team", false),
              30000));
  EXPECT_FALSE(c->room());
  EXPECT_EQ(key, QString(length, QChar(0))) << "the answer still holds the key";
}
