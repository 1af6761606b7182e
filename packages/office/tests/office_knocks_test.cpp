// Knocks on the member's door from the realtime channel to the in-window popup, the host's alert
// (played here by a host handler on "tarvo/office_knock") and the knock sound.
#include "office/office_knocks.h"
#include "office/office_layout.h"
#include "office_screen_fixture.h"
#include "support/qml_view.h"
#include "ui_kit/controllers/base/root_persistent_controller.h"
#include "ui_kit/util/sound_player.h"

#include "common/domain_resources/member_lifetime.h"
#include "common/host/host_channel.h"
#include "desktop/app_lifecycle.h"

#include <qcoro/qcorotimer.h>
#include <QFile>
#include <QPointer>
#include <QTimer>

namespace {

const QString kChannel = QStringLiteral("tarvo/office_knock");

class OfficeKnocksTest : public OfficeScreenTest {
protected:
  void SetUp() override {
    OfficeScreenTest::SetUp();
    ASSERT_TRUE(realtime.waitFor([&] { return subscribed("user:me"); }));
    // The office channel is followed as the office page does.
    if (followOfficeByHand) {
      realtimeRepository->subscribeChannel(QStringLiteral("office:o1"));
      ASSERT_TRUE(realtime.waitFor([&] { return subscribed("office:o1"); }));
    }
    HostMessenger::instance().setHandler(HostMessenger::Side::Host, kChannel,
                                         [this](const QString& method, const QVariant& arguments,
                                                const std::function<void(HostReply)>& reply) {
                                           host.append({method, arguments.toMap()});
                                           reply(HostReply::success());
                                         });
    OfficeKnocks& knocks = OfficeKnocks::instance();
    saved = {knocks.inFront, knocks.popupOpener, knocks.popupCloser};
    knocks.inFront = [this] { return front; };
    knocks.popupOpener = [this] { return popupShows(); };
    knocks.popupCloser = [this] { ++popupsClosed; };
    OfficeKnocks::start(QStringLiteral("me"), &locator);
  }
  void TearDown() override {
    OfficeKnocks::stop();
    OfficeKnocks& knocks = OfficeKnocks::instance();
    std::tie(knocks.inFront, knocks.popupOpener, knocks.popupCloser) = saved;
    HostMessenger::instance().setHandler(HostMessenger::Side::Host, kChannel, {});
    OfficeScreenTest::TearDown();
  }
  QStringList hostMethods() const {
    QStringList out;
    for (const auto& [method, args] : host) out << method + ":" + args.value("knockId").toString();
    return out;
  }
  HostReply hostSends(const QVariant& arguments) {
    return runTask(HostMessenger::instance().call(HostMessenger::Side::Library, kChannel, "action",
                                                  arguments));
  }
  // The popup stays on screen until it is taken away.
  QCoro::Task<void> popupShows() {
    ++popupsOpened;
    const int closedBefore = popupsClosed;
    while (popupsClosed == closedBefore) {
      QTimer tick;
      tick.setSingleShot(true);
      tick.start(10);
      co_await tick;
    }
  }
  QString knockOnMyDoor() {
    const Json knock = chat.knockAs(Json{{"sso_id", "bo"},
                                         {"display_name", "Bo Brown"},
                                         {"photo", {{"url", "https://faces.example/bo.png"}}}},
                                    QStringLiteral("p1"));
    QString id = fromStd(knock["id"].get<std::string>());
    EXPECT_TRUE(waitUntil([&] { return OfficeKnocks::instance().current().has_value(); }));
    return id;
  }

  bool followOfficeByHand = true;
  bool front = true;
  int popupsOpened = 0;
  int popupsClosed = 0;
  QList<std::pair<QString, QVariantMap>> host;
  std::tuple<std::function<bool()>, std::function<QCoro::Task<void>()>, std::function<void()>>
      saved;
};

TEST_F(OfficeKnocksTest, InFrontAKnockOpensThePopupAndLoopsTheSound) {
  const QString id = knockOnMyDoor();
  OfficeKnocks& knocks = OfficeKnocks::instance();
  EXPECT_EQ(knocks.current()->id, id);
  EXPECT_EQ(popupsOpened, 1);
  EXPECT_TRUE(knocks.soundPlaying());
  EXPECT_EQ(knocks.knockerName(), "Bo Brown");
  EXPECT_TRUE(host.isEmpty());
  // The popup's "Let in": the knock is admitted and the member enters their office's call.
  knocks.answerFromPopup(true);
  ASSERT_TRUE(waitUntil([&] { return calls.size() == 1; }));
  EXPECT_EQ(calls, QStringList{"Your office"});
  EXPECT_EQ(served("POST", "/api/rooms/p1/knocks/" + id + "/admit/"), 1);
  EXPECT_FALSE(knocks.current().has_value());
  EXPECT_FALSE(knocks.soundPlaying());
  EXPECT_EQ(popupsClosed, 1);
}

// The knock is heard: the player loops a sound that holds samples above silence, at a volume
// above 0, and is stopped once the knock is answered.
TEST_F(OfficeKnocksTest, TheKnockSoundIsAudibleAndLoopsUntilAnswered) {
  knockOnMyDoor();
  OfficeKnocks& knocks = OfficeKnocks::instance();
  SoundPlayer* player = knocks.soundPlayer();
  ASSERT_TRUE(player);
  EXPECT_GT(player->volume(), 0.1);
  EXPECT_TRUE(player->looping());
  EXPECT_NE(player->state(), SoundPlayer::State::stopped);
  // The source is a 16-bit PCM wave whose loudest sample is well above silence.
  const QUrl source = player->source();
  ASSERT_EQ(source.scheme(), QStringLiteral("qrc"));
  QFile file(QLatin1Char(':') + source.path());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << source.toString().toStdString();
  const QByteArray wav = file.readAll();
  ASSERT_TRUE(wav.startsWith("RIFF") && wav.mid(8, 4) == "WAVE");
  const qsizetype data = wav.indexOf("data");
  ASSERT_GT(data, 0);
  int loudest = 0;
  for (qsizetype i = data + 8; i + 1 < wav.size(); i += 2) {
    const auto sample = qint16(quint8(wav[i]) | (quint8(wav[i + 1]) << 8));
    loudest = std::max(loudest, std::abs(int(sample)));
  }
  EXPECT_GT(loudest, 3000) << "a silent or near-silent knock";
  knocks.answerFromPopup(false);
  ASSERT_TRUE(waitUntil([&] { return !knocks.soundPlaying(); }));
  EXPECT_EQ(player->state(), SoundPlayer::State::stopped);
}

TEST_F(OfficeKnocksTest, BehindTheHostAlertShowsOnceAndGivesWayToThePopupInFront) {
  front = false;
  const QString id = knockOnMyDoor();
  ASSERT_TRUE(waitUntil([&] { return host.size() == 1; }));
  const QVariantMap shown = host[0].second;
  EXPECT_EQ(host[0].first, "show");
  EXPECT_EQ(shown.value("knockId"), id);
  EXPECT_EQ(shown.value("name"), "Bo Brown");
  EXPECT_EQ(shown.value("text"), "is knocking");
  EXPECT_EQ(shown.value("initials"), "BB");
  EXPECT_EQ(shown.value("color").toLongLong(), qint64(office_layout::tintOf("Bo Brown").rgba()));
  EXPECT_EQ(shown.value("photoUrl"), "https://faces.example/bo.png");
  EXPECT_EQ(shown.value("notNow"), "Not now");
  EXPECT_EQ(shown.value("letIn"), "Let in");
  EXPECT_EQ(popupsOpened, 0);
  EXPECT_TRUE(OfficeKnocks::instance().soundPlaying());
  // Back in front: the alert is hidden and the popup opens.
  front = true;
  emit AppLifecycle::instance().changed(AppLifecycleState::resumed);
  ASSERT_TRUE(waitUntil([&] { return host.size() == 2; }));
  EXPECT_EQ(hostMethods(), (QStringList{"show:" + id, "hide:" + id}));
  EXPECT_EQ(popupsOpened, 1);
}

TEST_F(OfficeKnocksTest, TheHostsAnswersReachOnlyTheAlertedKnock) {
  front = false;
  const QString id = knockOnMyDoor();
  ASSERT_TRUE(waitUntil([&] { return host.size() == 1; }));
  // Another knock's answer, a made-up action and arguments that are no map are ignored.
  EXPECT_TRUE(hostSends(QVariantMap{{"action", "admit"}, {"knockId", "knock-other"}}).isValue());
  EXPECT_TRUE(hostSends(QVariantMap{{"action", "dance"}, {"knockId", id}}).isValue());
  EXPECT_FALSE(hostSends(QVariant(QStringLiteral("admit"))).isValue());
  settle();
  EXPECT_TRUE(OfficeKnocks::instance().current().has_value());
  EXPECT_EQ(served("POST", "/api/rooms/p1/knocks/" + id + "/admit/"), 0);
  // "Not now" in the host's alert declines, with no "hide" sent back.
  hostSends(QVariantMap{{"action", "decline"}, {"knockId", id}});
  ASSERT_TRUE(
      waitUntil([&] { return served("POST", "/api/rooms/p1/knocks/" + id + "/decline/") == 1; }));
  EXPECT_FALSE(OfficeKnocks::instance().current().has_value());
  EXPECT_EQ(hostMethods(), QStringList{"show:" + id});
  EXPECT_TRUE(calls.isEmpty());
}

// Any later state of the knock ends the alert and the sound, a state this program has no name
// for included: such a knock no longer waits at the door.
TEST_F(OfficeKnocksTest, ALaterStateClosesEverything) {
  front = false;
  for (const char* state : {"cancelled", "withdrawn"}) {
    host.clear();
    const QString id = knockOnMyDoor();
    ASSERT_TRUE(waitUntil([&] { return host.size() == 1; })) << state;
    chat.setKnockState(id, state);
    ASSERT_TRUE(waitUntil([&] { return !OfficeKnocks::instance().current().has_value(); }))
        << state;
    EXPECT_FALSE(OfficeKnocks::instance().soundPlaying()) << state;
    ASSERT_TRUE(waitUntil([&] { return host.size() == 2; })) << state;
    EXPECT_EQ(hostMethods(), (QStringList{"show:" + id, "hide:" + id})) << state;
  }
}

// A knock announced in a state this program cannot name rings nobody; the waiting knock after it
// on the same channel does, so by then the first one has been read.
TEST_F(OfficeKnocksTest, AKnockInAnUnknownStateNeverRings) {
  chat.announceOffice(QStringLiteral("o1"), QStringLiteral("room.knock"),
                      Json{{"knock",
                            {{"id", "knock-odd"},
                             {"room_id", "p1"},
                             {"knocker", {{"sso_id", "cy"}, {"display_name", "Cy Clay"}}},
                             {"state", "withdrawn"},
                             {"direction", "incoming"}}}});
  const QString id = knockOnMyDoor();
  EXPECT_EQ(OfficeKnocks::instance().current()->id, id);
  EXPECT_EQ(popupsOpened, 1);
  EXPECT_EQ(popupsClosed, 0) << "no earlier popup was replaced";
}

TEST_F(OfficeKnocksTest, OwnKnocksAndOtherDoorsNeverRing) {
  // The member's own knock on Cy's door.
  chat.knockAs(Json{{"sso_id", "me"}, {"display_name", "Mia Member"}}, QStringLiteral("p3"));
  // Somebody else knocking on Bo's door, on the same floor.
  chat.knockAs(Json{{"sso_id", "cy"}, {"display_name", "Cy Clay"}}, QStringLiteral("p2"));
  settle(500);
  EXPECT_FALSE(OfficeKnocks::instance().current().has_value());
  EXPECT_EQ(popupsOpened, 0);
  EXPECT_FALSE(OfficeKnocks::instance().soundPlaying());
  EXPECT_TRUE(host.isEmpty());
}

TEST_F(OfficeKnocksTest, ANewerKnockReplacesTheAlertedOne) {
  const QString first = knockOnMyDoor();
  chat.knockAs(Json{{"sso_id", "cy"}, {"display_name", "Cy Clay"}}, QStringLiteral("p1"));
  ASSERT_TRUE(waitUntil([&] { return OfficeKnocks::instance().current()->id != first; }));
  EXPECT_EQ(OfficeKnocks::instance().knockerName(), "Cy Clay");
  EXPECT_EQ(popupsClosed, 1);
  EXPECT_EQ(popupsOpened, 2);
  EXPECT_TRUE(OfficeKnocks::instance().soundPlaying());
  OfficeKnocks::stop();
  EXPECT_FALSE(OfficeKnocks::instance().soundPlaying());
  EXPECT_EQ(popupsClosed, 2);
}

// The office page opens while Bo knocks: his knock is made while the lobby is read, before the
// office's channel is followed (so its event reaches nobody) or after (so the event and the
// lobby both bring it). Either way the member is asked once, and the lobby shows him at the door.
class OfficeKnockWhileLoadingTest : public OfficeKnocksTest,
                                    public ::testing::WithParamInterface<int> {
protected:
  OfficeKnockWhileLoadingTest() { followOfficeByHand = false; }
  void TearDown() override {
    chat.holdIf = {};
    chat.releaseHeld();
    ControllerRegistry::instance().remove<OfficeController>(
        QString::fromLatin1(OfficeController::tag));
    OfficeKnocksTest::TearDown();
  }
};

TEST_P(OfficeKnockWhileLoadingTest, AKnockMadeWhileTheLobbyIsReadAsksOnce) {
  const int heldRead = GetParam();  // which read of the knocks the knock comes during
  int reads = 0;
  chat.holdIf = [&](const RecordedRequest& request) {
    return request.path == QLatin1String("/api/offices/o1/knocks/") && ++reads == heldRead;
  };
  auto controller = ControllerRegistry::instance().put(std::make_shared<OfficeController>(&locator),
                                                       QString::fromLatin1(OfficeController::tag));
  ASSERT_TRUE(waitUntil([&] { return chat.heldCount() == 1; }, 10000));
  const Json knock =
      chat.knockAs(Json{{"sso_id", "bo"}, {"display_name", "Bo Brown"}}, QStringLiteral("p1"));
  const QString id = fromStd(knock["id"].get<std::string>());
  settle();
  chat.releaseHeld();
  ASSERT_TRUE(waitUntil([&] { return OfficeKnocks::instance().current().has_value(); }, 10000));
  ASSERT_TRUE(waitUntil([&] { return controller->hasLobby() && !controller->loading(); }));
  settle(500);
  EXPECT_EQ(OfficeKnocks::instance().current()->id, id);
  EXPECT_EQ(OfficeKnocks::instance().knockerName(), "Bo Brown");
  EXPECT_EQ(popupsOpened, 1);
  EXPECT_EQ(popupsClosed, 0);
  const OfficeEntity* mine = controller->lobby()->office(QStringLiteral("p1"));
  ASSERT_TRUE(mine && mine->knocker);
  EXPECT_EQ(mine->knocker->name, "Bo Brown");
  EXPECT_TRUE(subscribed("office:o1"));
  // "Not now": answered, it is not asked again by the reload that follows.
  OfficeKnocks::instance().answerFromPopup(false);
  ASSERT_TRUE(
      waitUntil([&] { return served("POST", "/api/rooms/p1/knocks/" + id + "/decline/") == 1; }));
  settle(500);
  EXPECT_FALSE(OfficeKnocks::instance().current().has_value());
  EXPECT_EQ(popupsOpened, 1);
}

INSTANTIATE_TEST_SUITE_P(Reads, OfficeKnockWhileLoadingTest, ::testing::Values(1, 2),
                         [](const auto& info) {
                           return info.param == 1 ? std::string("BeforeTheChannel")
                                                  : std::string("AfterTheChannel");
                         });

// The office opens while the realtime address refuses connections: both reads of its lobby go out
// at once, while the client is still not connected (its time-out is longer than the test). A knock
// made after them, while the socket is down, comes with the lobby read again once the server
// accepts and follows the office's channel, and rings once.
class OfficeLobbyWhileRefusedTest : public OfficeKnocksTest {
protected:
  OfficeLobbyWhileRefusedTest() {
    followOfficeByHand = false;
    realtimeConfig.timeout = Milliseconds(600000);
    realtimeConfig.minReconnectDelay = Milliseconds(50);
    realtimeConfig.maxReconnectDelay = Milliseconds(200);
  }
  void TearDown() override {
    ControllerRegistry::instance().remove<OfficeController>(
        QString::fromLatin1(OfficeController::tag));
    OfficeKnocksTest::TearDown();
  }
};

TEST_F(OfficeLobbyWhileRefusedTest, TheLobbyIsReadAtOnceAndAKnockWhileDownRingsOnceItAccepts) {
  runTask(realtimeRepository->disconnect());
  realtime.stopListening();
  runTask(realtimeRepository->connect(QStringLiteral("me")));
  const int accepted = realtime.connectionCount();
  auto controller = ControllerRegistry::instance().put(std::make_shared<OfficeController>(&locator),
                                                       QString::fromLatin1(OfficeController::tag));
  ASSERT_TRUE(waitUntil([&] { return controller->hasLobby() && !controller->loading(); }, 20000));
  EXPECT_EQ(served("GET", "/api/offices/o1/knocks/"), 2) << "read, and read again once followed";
  ASSERT_NE(realtimeRepository->client(), nullptr);
  EXPECT_NE(realtimeRepository->client()->state(), CentrifugeState::connected);
  EXPECT_EQ(realtime.connectionCount(), accepted);
  const Json knock =
      chat.knockAs(Json{{"sso_id", "bo"}, {"display_name", "Bo Brown"}}, QStringLiteral("p1"));
  const QString id = fromStd(knock["id"].get<std::string>());
  settle();
  EXPECT_FALSE(OfficeKnocks::instance().current().has_value()) << "no channel carried it";
  ASSERT_TRUE(realtime.resumeListening());
  ASSERT_TRUE(waitUntil([&] { return OfficeKnocks::instance().current().has_value(); }, 20000));
  EXPECT_EQ(OfficeKnocks::instance().current()->id, id);
  EXPECT_FALSE(realtime.subscribers(QStringLiteral("office:o1")).isEmpty());
  settle(500);
  EXPECT_EQ(popupsOpened, 1);
}

// The office read its lobby, a knock already waiting at the member's door, before the member's
// knock watch began (the applications came after the office's first load): the knock rings as the
// watch begins, not at some later reload.
TEST_F(OfficeKnocksTest, AKnockInALobbyReadBeforeTheWatchBeganRingsWhenItBegins) {
  OfficeKnocks::stop();
  const Json knock =
      chat.knockAs(Json{{"sso_id", "bo"}, {"display_name", "Bo Brown"}}, QStringLiteral("p1"));
  const QString id = fromStd(knock["id"].get<std::string>());
  auto controller = ControllerRegistry::instance().put(std::make_shared<OfficeController>(&locator),
                                                       QString::fromLatin1(OfficeController::tag));
  ASSERT_TRUE(waitUntil([&] { return controller->hasLobby() && !controller->loading(); }, 20000));
  settle();
  EXPECT_FALSE(OfficeKnocks::instance().current().has_value());
  OfficeKnocks::start(QStringLiteral("me"), &locator);
  ASSERT_TRUE(waitUntil([&] { return OfficeKnocks::instance().current().has_value(); }, 20000));
  EXPECT_EQ(OfficeKnocks::instance().current()->id, id);
  EXPECT_EQ(popupsOpened, 1);
  ControllerRegistry::instance().remove<OfficeController>(
      QString::fromLatin1(OfficeController::tag));
}

// Bo's knock still waits at the member's door in the old organisation when the member switches to
// one whose office has Cy knocking. The watch starts again (the main page restarts its services on
// the switch) before the office has read the new organisation's lobby: only Cy's knock rings, and
// Bo's, which belongs to the organisation left, rings no more.
TEST_F(OfficeKnocksTest, AKnockWaitingInTheOrganisationLeftDoesNotRingAfterTheSwitch) {
  auto controller = ControllerRegistry::instance().put(std::make_shared<OfficeController>(&locator),
                                                       QString::fromLatin1(OfficeController::tag));
  ASSERT_TRUE(waitUntil([&] { return controller->hasLobby() && !controller->loading(); }, 20000));
  const QString bo = knockOnMyDoor();
  ASSERT_EQ(OfficeKnocks::instance().current()->id, bo);

  chat.offices = {Json{{"id", "o2"}, {"name", "Annex"}, {"is_main", true}}};
  const Json rooms = Json::array({officeRoom("q1", "private_office", {{"owner_sso_id", "me"}})});
  chat.officeDetails["o2"] =
      Json{{"id", "o2"},
           {"name", "Annex"},
           {"floors", Json::array({Json{{"id", "g1"}, {"is_default", true}, {"rooms", rooms}}})}};
  const Json cyKnock = chat.knockAs(officeUser("cy", "Cy Clay"), QStringLiteral("q1"));
  const QString cy = fromStd(cyKnock["id"].get<std::string>());

  QStringList rung;
  const auto watch =
      QObject::connect(&OfficeKnocks::instance(), &OfficeKnocks::currentChanged, [&rung] {
        if (const auto& knock = OfficeKnocks::instance().current()) rung << knock->id;
      });
  // The switch as the program makes it: the member's end stops the watch, then the new
  // organisation's services start it again ahead of the office's own reload.
  MemberLifetime::instance().end(MemberEnd::organizationSwitch);
  OfficeKnocks::stop();
  OfficeKnocks::start(QStringLiteral("me"), &locator);
  rootPersistentController().addNewEvent(EventViewModel{QStringLiteral("organizationChanged"), {}});
  ASSERT_TRUE(waitUntil(
      [&] { return controller->lobby() && controller->lobby()->officeId == "o2"; }, 20000));
  ASSERT_TRUE(waitUntil([&] { return OfficeKnocks::instance().current().has_value(); }, 20000));
  settle();
  QObject::disconnect(watch);
  EXPECT_EQ(rung, QStringList{cy});
  EXPECT_EQ(OfficeKnocks::instance().knockerName(), "Cy Clay");
  EXPECT_EQ(popupsOpened, 2);
  ControllerRegistry::instance().remove<OfficeController>(
      QString::fromLatin1(OfficeController::tag));
}

}  // namespace

TEST_F(OfficeKnocksTest, TheWatcherOutlivesAnEngineThatShowedIt) {
  // A window's engine that showed the popup's texts goes away (a closed window, a view test): the
  // one watcher is the program's and keeps ringing.
  QPointer<OfficeKnocks> knocks(&OfficeKnocks::instance());
  {
    auto view = QmlView::fromText(
        "import QtQuick\nimport Tarvo.Office\nItem { property string name: OfficeKnocks.knockerName }");
    ASSERT_TRUE(view && view->root());
  }
  ASSERT_FALSE(knocks.isNull());
  knockOnMyDoor();
  EXPECT_TRUE(knocks->soundPlaying());
  EXPECT_EQ(knocks->knockerName(), "Bo Brown");
}
