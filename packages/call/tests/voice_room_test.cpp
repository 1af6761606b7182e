// The voice room with an AI agent: the agents service over TLS opens sessions in rooms of the test
// room server over wss, where a scripted agent talks through attributes and transcript streams.
#include "agents_data/remote/api_services.h"
#include "agents_data/repositories/repositories_impl.h"
#include "agents_domain/injector.h"
#include "call/init_calls.h"
#include "call/room_page_state.h"
#include "localization/translations.h"
#include "ui_kit/tests/kit_engine.h"

#include <QJsonDocument>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "call_fixture.h"
#include "support/fake_agents_service.h"
#include "support/held_host_calls.h"
#include "support/qml_view.h"
#include "support/registered_page.h"

using calls::AgentStatus;
using calls::AgentStatusFacts;
using calls::AiAgentLiveKitController;
using calls::VoiceSessionRefusal;
using live_kit::AgentState;

namespace {

// The member's token and the agent's script both name this room, which is how the two meet.
const QString kRoom = QStringLiteral("voice-1");
const QString kAgent = QStringLiteral("agent-bot");

// Ties two fakes together: the agents service answers a session request with this room server's
// address and a token for the member, so a controller that connects ends up in the same room as
// the scripted agent. A test that needs a refusal replaces voiceSession and its status after
// SetUp.
class VoiceRoom : public CallFixture {
protected:
  void SetUp() override {
    CallFixture::SetUp();
    media->dataChannels = true;
    agents.voiceSession = Json{{"livekit_url", room.url().toStdString()},
                               {"token", room.token(kRoom, identity, "Me").toStdString()},
                               {"room", kRoom.toStdString()},
                               {"run_id", "run-1"}};
    auto client =
        NetworkUtil().buildDio([](HttpClient&) { return QList<std::shared_ptr<Interceptor>>{}; },
                               agents.baseUrl().toString());
    // The client is built now, for the base address the fake service has at this moment; the
    // repository on it is made only when the locator is first asked for one.
    locator.registerLazy<ChatRepository>([client] {
      return std::make_shared<ChatRepositoryImpl>(std::make_shared<ChatApiService>(client));
    });
    initSquadDomain(locator);
  }

  // Starts a controller without connecting it, so that a test can look at the state before and
  // during connect(). agentTimeoutMs is read here: a test that wants another value sets it first.
  std::shared_ptr<AiAgentLiveKitController> makeVoiceRoom() {
    auto c = std::make_shared<AiAgentLiveKitController>("agent-1", &locator);
    c->sessionOptions.agentConnectTimeout = std::chrono::milliseconds(agentTimeoutMs);
    c->start();
    return c;
  }
  // The agent, in the room before the member, speaking through its microphone.
  void addAgent(const QString& state) {
    ASSERT_TRUE(runTask(
        media->addScriptedMedia(kRoom, kAgent, "Bot", false, livekit::ParticipantInfo::AGENT,
                                {{"lk.agent.state", state}}),
        10000));
  }
  int sessionRequests() {
    int n = 0;
    for (const auto& r : agents.server().requests())
      if (r.method == "POST" && r.path == "/api/voice/sessions/") ++n;
    return n;
  }

  // The voice room page with the agent "Echo" in a 720 x 640 window, on the test's services.
  std::unique_ptr<QmlView> showRoomPage() {
    // The locator and the language are static state, so both must be in place before the page is
    // created. English fixes the texts that tests compare, such as "Listening".
    calls::RoomPageState::useLocator(&locator);
    Translations::instance().changeLanguage("en");
    engine = kitEngine();
    registerCallPages();
    auto view =
        openRegisteredPage("RoomPage", {{"agentId", "agent-1"}, {"title", "Echo"}}, engine.get());
    if (!view || !view->root()) return view;
    view->window()->resize(720, 640);
    view->root()->setProperty("width", 720);
    view->root()->setProperty("height", 640);
    view->show();
    return view;
  }

  // The page (on the test's services) opened for agent "agent-1"; `closes` counts its closings.
  void openPage(calls::RoomPageState& page, int& closes) {
    calls::RoomPageState::useLocator(&locator);
    page.setProperty("agentId", "agent-1");
    // Set before open(), so that a page that closes early is counted too.
    page.closePage = [&closes] { ++closes; };
    page.open();
  }

  int agentTimeoutMs = 20000;
  // A member, because the view that a test holds as a local must go before its engine.
  std::unique_ptr<QQmlEngine> engine;
  FakeAgentsService agents{TestCertificates::get().serverConfiguration()};
};

QString textOf(const livekit::DataPacket& p) {
  return QString::fromStdString(p.stream_chunk().content());
}

}  // namespace

TEST(VoiceRoomRules, StatusLineFollowsTheFirstRuleThatHolds) {
  struct Case {
    const char* label;
    AgentStatusFacts facts;
    AgentStatus expected;
  };
  // The first two facts come first: when both are false the line waits for the agent, even with a
  // thinking state and the last flag set. For an active agent the state goes before the last flag:
  // initializing with the flag true reads room_listening, while no state with it true reads
  // room_speaking.
  const QList<Case> cases{
      {"nobody talks",
       {false, false, AgentState::thinking, true},
       {"room_waiting_for_agent", "muted"}},
      {"active, thinking", {false, true, AgentState::thinking, false}, {"room_thinking", "accent"}},
      {"audio only, speaking",
       {true, false, AgentState::speaking, false},
       {"room_speaking", "accent"}},
      {"no state but speaking", {true, false, std::nullopt, true}, {"room_speaking", "accent"}},
      {"initializing with audio",
       {true, false, AgentState::initializing, true},
       {"room_listening", "success"}},
      {"listening", {false, true, AgentState::listening, false}, {"room_listening", "success"}},
  };
  for (const auto& c : cases) EXPECT_EQ(calls::agentStatus(c.facts), c.expected) << c.label;
}

TEST(VoiceRoomRules, RefusalCodesGiveTheirSnackBarKeys) {
  // Three codes have a text of their own. An unknown code, a refusal without code and no refusal
  // at all fall back to the same general key, so a code the client does not know still shows
  // something.
  const QList<std::pair<std::optional<VoiceSessionRefusal>, QString>> cases{
      {VoiceSessionRefusal{"voice_agent_required"}, "voice_call_agent_required"},
      {VoiceSessionRefusal{"voice_quota_exceeded"}, "voice_call_quota_exceeded"},
      {VoiceSessionRefusal{"voice_unavailable"}, "voice_call_unavailable"},
      {VoiceSessionRefusal{"voice_busy"}, "voice_call_failed"},
      {VoiceSessionRefusal{std::nullopt}, "voice_call_failed"},
      {std::nullopt, "voice_call_failed"},
  };
  for (const auto& [refusal, key] : cases) EXPECT_EQ(calls::voiceRefusalKey(refusal), key);
  EXPECT_EQ(VoiceSessionRefusal{"x"}.toString(), "VoiceSessionRefusal(x)");
}

TEST(VoiceRoomRules, BarsRestLowAtSilenceAndTheMiddleOneFillsAtFullLevel) {
  // Even at silence the bars keep a small height, so none of them vanishes.
  for (const double b : calls::agentBars(0)) {
    EXPECT_GE(b, 0.2);
    EXPECT_LE(b, 0.26);
  }
  const auto loud = calls::agentBars(1);
  ASSERT_EQ(loud.size(), 5);
  EXPECT_DOUBLE_EQ(loud[2], 1.0);
  EXPECT_LT(loud[0], loud[1]);
  EXPECT_LT(loud[1], loud[2]);
  EXPECT_EQ(calls::agentBars(7), loud) << "levels above 1 count as 1";
}

TEST_F(VoiceRoom, RefusalsOfTheAgentsServiceBecomeTheRefusalAndNotTheBanner) {
  struct Case {
    const char* label;
    int status;
    Json body;
    std::optional<QString> code;
  };
  // 402 with a code keeps that code; 500 with only a detail still leaves a refusal, whose code is
  // empty.
  const QList<Case> cases{
      {"quota", 402, Json{{"code", "voice_quota_exceeded"}}, QString("voice_quota_exceeded")},
      {"no code", 500, Json{{"detail", "down"}}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    agents.voiceSession = c.body;
    agents.voiceSessionStatus = c.status;
    auto v = makeVoiceRoom();
    EXPECT_FALSE(runTask(v->connect(), 15000));
    ASSERT_TRUE(v->refusal());
    EXPECT_EQ(v->refusal()->code, c.code);
    EXPECT_FALSE(v->session()->error()) << "reported only through the refusal";
    EXPECT_EQ(v->bannerMessage(), "");
    EXPECT_FALSE(v->starting());
    EXPECT_FALSE(v->connected());
    // The refused request gave no room address, so the room server must not have seen a
    // connection.
    EXPECT_EQ(room.connectionsAccepted(), 0);
    runTask(v->cleanUp(), 5000);
  }
}

TEST_F(VoiceRoom, ANetworkErrorGivesARefusalWithoutCode) {
  // The connection is closed without an HTTP answer, so there is no body to take a code from.
  agents.server().on("POST", "/api/voice/sessions/", StubResponse::closeConnection());
  auto v = makeVoiceRoom();
  EXPECT_FALSE(runTask(v->connect(), 40000));
  ASSERT_TRUE(v->refusal());
  EXPECT_FALSE(v->refusal()->code);
  runTask(v->cleanUp(), 5000);
}

TEST_F(VoiceRoom, ASecondConnectWhileStartingAnswersFalseAndOpensNoSecondSession) {
  addAgent("listening");
  auto v = makeVoiceRoom();
  // A QCoro task runs up to its first suspension when it is called, so starting() is already true
  // on the next line, before the event loop has turned.
  auto first = v->connect();
  EXPECT_TRUE(v->starting());
  // This wait is one second, while the first join is still under way: the second call must answer
  // at once rather than share the first one's wait.
  EXPECT_FALSE(runTask(v->connect(), 1000));
  EXPECT_TRUE(runTask(std::move(first), 30000));
  EXPECT_EQ(sessionRequests(), 1);
  EXPECT_EQ(room.participants().back().identity, identity);
  runTask(v->disconnect(), 10000);
}

// The media bridge never answers the microphone's offer: the join still ends, in the room, saying
// that the microphone did not open, instead of starting for good.
TEST_F(VoiceRoom, AJoinWhoseMicrophoneOfferIsNeverAnsweredEndsWithoutTheMicrophone) {
  WebRTC::setAnswerBound(std::chrono::milliseconds(500));
  // Holds the host's createOffer calls from here on, so it has to exist before connect() publishes
  // the microphone.
  HeldHostCalls held(HostMessenger::instance(), HostMessenger::Side::Host,
                     QStringLiteral("FlutterWebRTC.Method"), {QStringLiteral("createOffer")});
  LogCapture log;
  auto v = makeVoiceRoom();
  // The missing microphone does not fail the join: connect() still answers true and the log tells
  // of it.
  EXPECT_TRUE(runTask(v->connect(), 30000));
  EXPECT_EQ(held.count(), 1);
  EXPECT_FALSE(v->starting());
  EXPECT_TRUE(v->connected());
  EXPECT_TRUE(log.contains("LiveKit: the microphone did not open: ")) << log.text().toStdString();
  runTask(v->disconnect(), 10000);
}

TEST_F(VoiceRoom, TheAgentsStatesTranscriptAndTypedTextsThenHangingUpClearsAll) {
  // Before the agent is there, the status waits for it.
  auto v = makeVoiceRoom();
  ASSERT_TRUE(runTask(v->connect(), 30000));
  EXPECT_TRUE(v->connected());
  EXPECT_EQ(v->statusKey(), "room_waiting_for_agent");
  EXPECT_EQ(v->statusDot(), "muted");
  ASSERT_TRUE(waitUntil([&] { return media->received(identity).contains("audio"); }, 15000))
      << "the microphone is published";
  EXPECT_TRUE(v->microphoneOn());
  const auto* me = room.participant(identity);
  ASSERT_NE(me, nullptr);
  for (const auto& t : me->tracks)
    EXPECT_EQ(t.source(), livekit::MICROPHONE) << "only the microphone";
  EXPECT_EQ(me->tracks.size(), 1);

  // Added after the join this time, so that the waiting state above could be seen.
  addAgent("initializing");
  ASSERT_TRUE(waitUntil([&] { return v->session()->agentConnected(); }, 10000));
  EXPECT_EQ(v->statusKey(), "room_listening") << "an agent with audio counts as active";
  // The order matters: the status is room_listening before the loop, so starting with "listening"
  // would pass without any change. Each step here differs from the one before.
  for (const char* state : {"thinking", "speaking", "listening"}) {
    room.setScriptedAttributes(kAgent, {{"lk.agent.state", state}});
    const QString key = QStringLiteral("room_") + state;
    EXPECT_TRUE(waitUntil([&] { return v->statusKey() == key; }, 5000)) << state;
  }

  // The agent's speech and the member's own, as transcript streams; a segment's later stream
  // replaces its text; spaces show no text.
  ASSERT_TRUE(runTask(media->sendTextStream(identity, kAgent, "lk.transcription", "Hello there",
                                            {{"lk.segment_id", "s1"}}),
                      10000));
  // Same segment id s1 as the stream before, so this text takes the place of the first one and
  // adds no row.
  ASSERT_TRUE(
      runTask(media->sendTextStream(identity, kAgent, "lk.transcription",
                                    "Hello there, how can I help?", {{"lk.segment_id", "s1"}}),
              10000));
  // Sent in the member's own name and without a segment id: it becomes a row of its own, with the
  // outer spaces taken off.
  ASSERT_TRUE(runTask(
      media->sendTextStream(identity, identity, "lk.transcription", "  Book a room "), 10000));
  ASSERT_TRUE(runTask(media->sendTextStream(identity, kAgent, "lk.transcription", "   "), 10000));
  // Four streams give three rows: s1 counts once, then the member's words and the message of
  // spaces.
  ASSERT_TRUE(waitUntil([&] { return v->messageRows().size() == 3; }, 10000))
      << QJsonDocument::fromVariant(v->messageRows()).toJson().toStdString();
  const auto rows = v->messageRows();
  EXPECT_EQ(rows[0].toMap()["text"], "Hello there, how can I help?");
  EXPECT_EQ(rows[0].toMap()["fromMember"], false);
  EXPECT_EQ(rows[1].toMap()["text"], "Book a room");
  EXPECT_EQ(rows[1].toMap()["fromMember"], true);
  EXPECT_EQ(rows[2].toMap()["text"], "") << "a message of spaces shows no text";

  // Typed texts go on "lk.chat" as typed; an empty composer sends nothing.
  v->setComposer(" hi  ");
  EXPECT_TRUE(v->hasText());
  runTask(v->sendMessage(), 10000);
  EXPECT_EQ(v->composer(), "");
  EXPECT_FALSE(v->hasText());
  // The composer is empty by now. Had this sent a text as well, more packets than the first text's
  // three would show up below.
  runTask(v->sendMessage(), 5000);
  // Waits for at least three, so that a surplus packet fails the exact count below instead of
  // running out the time here.
  ASSERT_TRUE(waitUntil([&] { return media->dataFrom(identity).size() >= 3; }, 10000));
  const auto sent = media->dataFrom(identity);
  ASSERT_EQ(sent.size(), 3) << "one text: header, chunk, trailer";
  EXPECT_EQ(sent[0].stream_header().topic(), "lk.chat");
  EXPECT_EQ(textOf(sent[1]), " hi  ");
  EXPECT_EQ(v->session()->messages().last().kind, live_kit::TranscriptMessage::Kind::memberText);

  // Leaves the starting screen, so that the return to visualizer after hanging up is a real
  // change.
  v->toggleAgentScreenMode();
  EXPECT_EQ(v->screenStateText(), "transcription");
  runTask(v->disconnect(), 10000);
  EXPECT_FALSE(v->connected());
  EXPECT_TRUE(v->messageRows().isEmpty());
  EXPECT_EQ(v->screenStateText(), "visualizer");
  ASSERT_TRUE(waitUntil([&] { return !room.participant(identity)->connected; }, 5000));
  EXPECT_EQ(room.participant(identity)->leftWith, livekit::CLIENT_INITIATED);
}

TEST_F(VoiceRoom, MutingReachesTheServerAndAnAgentThatNeverComesShowsInTheBanner) {
  // Short enough that the missing agent is reported within the waits below; it must be set before
  // makeVoiceRoom reads it.
  agentTimeoutMs = 300;
  auto v = makeVoiceRoom();
  ASSERT_TRUE(runTask(v->connect(), 30000));
  runTask(v->toggleMicrophone(), 10000);
  EXPECT_FALSE(v->microphoneOn());
  // The room server learns of the mute in its own time, and the track may not be listed yet, hence
  // the guards before tracks[0].
  ASSERT_TRUE(waitUntil(
      [&] {
        const auto* me = room.participant(identity);
        return me && !me->tracks.isEmpty() && me->tracks[0].muted();
      },
      5000));
  ASSERT_TRUE(waitUntil([&] { return !v->bannerMessage().isEmpty(); }, 5000));
  EXPECT_EQ(v->bannerMessage(), "Agent did not connect");
  // Closing the agent's failure hangs up.
  v->dismissBanner();
  EXPECT_TRUE(waitUntil([&] { return !v->connected(); }, 10000));
  ASSERT_TRUE(waitUntil([&] { return !room.participant(identity)->connected; }, 5000));
}

TEST_F(VoiceRoom, ThePageSaysWhyAndClosesWhenTheRoomDoesNotConnect) {
  agents.voiceSession = Json{{"code", "voice_unavailable"}};
  agents.voiceSessionStatus = 403;
  calls::RoomPageState page;
  int closes = 0;
  openPage(page, closes);
  ASSERT_NE(page.controller(), nullptr);
  EXPECT_TRUE(page.tag().startsWith("room_call_"));
  EXPECT_TRUE(ControllerRegistry::instance().isRegistered<AiAgentLiveKitController>(page.tag()));
  ASSERT_TRUE(waitUntil([&] { return closes == 1; }, 15000));
  // The snack bar shows the text of the key (the key itself before a table is loaded).
  EXPECT_EQ(snacks, QStringList{::tr(QStringLiteral("voice_call_unavailable"))});
  page.close();
  EXPECT_FALSE(ControllerRegistry::instance().isRegistered<AiAgentLiveKitController>(page.tag()));
}

TEST_F(VoiceRoom, ThePageShowsTheAgentListeningItsWordsAsBubblesAndTheBanner) {
  addAgent("listening");
  agentTimeoutMs = 20000;
  auto view = showRoomPage();
  ASSERT_TRUE(view && view->root());
  ASSERT_TRUE(waitUntil([&] { return room.participant(identity) != nullptr; }, 30000));
  ASSERT_TRUE(waitUntil([&] { return view->text("roomAgentStatusText") == "Listening"; }, 15000));
  EXPECT_TRUE(view->item("roomAgentBars")->isVisible()) << "an agent without camera: its sound";
  EXPECT_FALSE(view->item("roomAgentVideo")->isVisible());
  view->settle();
  view->snapshot("voice-room-agent");

  ASSERT_TRUE(runTask(
      media->sendTextStream(identity, kAgent, "lk.transcription", "What shall we plan today?"),
      10000));
  ASSERT_TRUE(runTask(media->sendTextStream(identity, kAgent, "lk.transcription", "  "), 10000));
  ASSERT_TRUE(view->click("roomTranscriptToggle"));
  // Bubbles drawn, of all there are (the list's rows hang under its items, not its objects).
  const auto bubbles = [&] {
    std::pair<int, int> shownOfAll{0, 0};
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
      if (item->objectName() == QLatin1String("roomBubble")) {
        ++shownOfAll.second;
        if (item->isVisible()) ++shownOfAll.first;
      }
      for (QQuickItem* child : item->childItems()) walk(child);
    };
    walk(view->window()->contentItem());
    return shownOfAll;
  };
  // One shown of two: the bubble for the spaces exists but is hidden, which a count of visible
  // items alone could not tell from a message that has not arrived.
  ASSERT_TRUE(waitUntil(
      [&] {
        return bubbles() == std::pair{1, 2};
      },
      10000))
      << "the message of spaces shows no bubble";
  view->settle();
  view->snapshot("voice-room-transcript");

  // The agent leaves: the banner says so.
  room.removeScriptedParticipant(kAgent);
  ASSERT_TRUE(waitUntil(
      [&] { return view->text("sessionErrorBannerText") == "Agent left the room unexpectedly"; },
      10000));
  view->settle();
  view->snapshot("voice-room-banner");
  ASSERT_TRUE(view->click("roomHangUp"));
  ASSERT_TRUE(waitUntil([&] { return !room.participant(identity)->connected; }, 10000));
  // The page goes while its locator is still set; only then is the static pointer to this
  // fixture's locator dropped, before the fixture itself ends.
  view.reset();
  calls::RoomPageState::useLocator(nullptr);
}

TEST_F(VoiceRoom, AnAgentOnCameraIsDrawnRoundInTheDiscInsteadOfTheBars) {
  ASSERT_TRUE(
      runTask(media->addScriptedMedia(kRoom, kAgent, "Bot", true, livekit::ParticipantInfo::AGENT,
                                      {{"lk.agent.state", "listening"}}),
              10000));
  auto view = showRoomPage();
  ASSERT_TRUE(view && view->root());
  auto* page = view->root();
  // The controller property may still be empty and the renderer has no width until a frame has
  // come, so a positive width means that a picture was received.
  ASSERT_TRUE(waitUntil(
      [&] {
        auto* c = page->property("controller").value<AiAgentLiveKitController*>();
        return c && c->agentVideo() && c->agentVideo()->videoWidth() > 0;
      },
      20000))
      << "the agent's camera reaches its renderer";
  ASSERT_TRUE(waitUntil([&] { return view->item("roomAgentVideo")->isVisible(); }, 5000));
  EXPECT_FALSE(view->item("roomAgentBars")->isVisible()) << "no sound bars over the picture";
  EXPECT_TRUE(view->warnings().isEmpty()) << view->warnings().join('\n').toStdString();
  ASSERT_TRUE(waitUntil(
      [&] {
        QQuickItem* picture = view->item("rtcVideoPicture");
        return picture && picture->isVisible();
      },
      10000));
  // The test pattern's bars inside the disc, once its first frames reach the screen; the page's
  // own colour just outside its corners' square, where the square view would reach without the
  // round mask.
  QQuickItem* video = view->item("roomAgentVideo");
  // Scene coordinates serve as pixel positions in the grabbed image below, which holds at a scale
  // factor of 1.
  const QPointF centre = video->mapToScene(QPointF(video->width() / 2, video->height() / 2));
  // Kept outside the lambda: the corner checks below read the last image grabbed, the one in which
  // the colours were found.
  QImage shown;
  QSet<QRgb> inside;
  EXPECT_TRUE(waitUntil(
      [&] {
        view->settle();
        shown = view->window()->grabWindow();
        // Emptied on each try, so that colours from several frames cannot add up to a pass.
        inside.clear();
        // Thirteen points, from 60 left to 60 right of the centre and 20 below it. A flat tint
        // would give one colour; the pattern's bars give more than three.
        for (int dx = -60; dx <= 60; dx += 10)
          inside.insert(shown.pixel(int(centre.x()) + dx, int(centre.y()) + 20));
        return inside.size() > 3;
      },
      10000))
      << "the camera's picture fills the disc: " << inside.size() << " colours";
  const QRgb background = shown.pixel(int(centre.x()) - 120, int(centre.y()));
  // This point lies about 105 from the centre (74 times the root of 2) and the one at 60, 60 about
  // 85. The first must be background and the second not, so the disc's edge runs between those
  // distances.
  EXPECT_EQ(shown.pixel(int(centre.x()) - 74, int(centre.y()) - 74), background)
      << "the square's corner is hidden outside the tinted disc";
  EXPECT_NE(shown.pixel(int(centre.x()) - 60, int(centre.y()) - 60), background);
  view->snapshot("voice-room-agent-video");

  // The agent stops its camera (it leaves): the disc goes back to the bars.
  room.removeScriptedParticipant(kAgent);
  ASSERT_TRUE(waitUntil([&] { return view->item("roomAgentBars")->isVisible(); }, 10000));
  EXPECT_FALSE(view->item("roomAgentVideo")->isVisible());
  view.reset();
  calls::RoomPageState::useLocator(nullptr);
}

// Hanging up while the room server still holds the join ends the join at once: the page closes
// without a word of failure and the room is left.
TEST_F(VoiceRoom, HangingUpWhileTheJoinIsHeldClosesThePageAtOnceWithoutAFailure) {
  room.holdJoins = true;
  calls::RoomPageState page;
  int closes = 0;
  openPage(page, closes);
  ASSERT_NE(page.controller(), nullptr);
  // The join's own time-out (20 s) is beyond what the test waits for the page to close.
  ASSERT_TRUE(waitUntil([&] { return room.heldJoins() == 1; }, 15000));
  EXPECT_TRUE(page.controller()->starting());
  page.controller()->hangUpFromUi();
  ASSERT_TRUE(waitUntil([&] { return closes == 1; }, 15000));
  EXPECT_FALSE(page.controller()->starting());
  EXPECT_FALSE(page.controller()->connected());
  EXPECT_TRUE(snacks.isEmpty()) << snacks.join(", ").toStdString();
  // Released only after the checks, so the page cannot have closed because the join got its
  // answer.
  room.releaseHeldJoins();
  EXPECT_EQ(room.heldJoins(), 0);
  page.close();
}
