// Sharing a screen in a whole call, on an X server of the test's own: the share button's road
// through the host's permission and the picker, the sealed screen track the room server sees, the
// call page naming what is shared, and stopping it.
#include "call/screen_share.h"
#include "call/active_call.h"
#include "common/detached_task.h"
#include "desktop/desktop_windows.h"
#include "desktop/navigator.h"

#include <QQuickWindow>
#include <QTest>
#include <algorithm>

#include "call_fixture.h"
#include "support/xvfb_server.h"

using calls::CallLiveKitController;

namespace {

const QString kScreenCapture = QStringLiteral("tarvo/screen_capture");

class ScreenShareCall : public CallFixture {
protected:
  static void SetUpTestSuite() { startScreen(QStringLiteral("1280x800x24")); }
  static void startScreen(const QString& geometry) {
    xvfb = new XvfbServer(geometry);
    ASSERT_TRUE(xvfb->isRunning());
    qputenv("DISPLAY", xvfb->display().toLatin1());
  }
  static void TearDownTestSuite() {
    delete xvfb;
    xvfb = nullptr;
    qunsetenv("DISPLAY");
  }
  void SetUp() override {
    CallFixture::SetUp();
    DesktopWindows::instance().setMainWindow(&window);
    navigator = DesktopWindows::instance().mainNavigator();
    dialogs = QObject::connect(navigator, &Navigator::dialogRequested,
                               [this](const QString& name, const QString& url) {
                                 shown.append({name, url});
                               });
  }
  void TearDown() override {
    QObject::disconnect(dialogs);
    while (!navigator->routes().isEmpty()) navigator->pop();
    HostMessenger::instance().setHandler(HostMessenger::Side::Host, kScreenCapture, {});
    CallFixture::TearDown();
  }
  // The host answers "requestAccess" with `answer` (no handler for an empty one).
  void hostAnswers(const QString& answer) {
    hostCalls.clear();
    HostMessenger::instance().setHandler(
        HostMessenger::Side::Host, kScreenCapture,
        answer.isEmpty()
            ? HostCallHandler{}
            : HostCallHandler([this, answer](const QString& method, const QVariant&,
                                             const std::function<void(HostReply)>& reply) {
                hostCalls << method;
                reply(HostReply::success(answer));
              }));
  }
  const livekit::TrackInfo* screenTrack() const {
    const auto* me = room.participant(identity);
    if (!me) return nullptr;
    for (const auto& t : me->tracks)
      if (t.source() == livekit::SCREEN_SHARE) return &t;
    return nullptr;
  }
  // An event of the bridge's host, as its event channel delivers it to the application.
  static void hostTells(const QVariantMap& event) {
    HostMessenger::instance().postEvent(HostMessenger::Side::Library,
                                        QStringLiteral("FlutterWebRTC.Event"), event);
  }
  QString mainDisplayId() { return firstSource(SourceType::Screen).first; }
  // The first source of a kind the desktop lists: its id and its name.
  std::pair<QString, QString> firstSource(SourceType type) {
    auto listed =
        runTask(DesktopCapturerNative::instance().getSources({type}, ThumbnailSize{32, 18}));
    if (!listed || listed->sources.isEmpty()) return {};
    return {listed->sources.first()->id(), listed->sources.first()->name()};
  }

  static XvfbServer* xvfb;
  QQuickWindow window;
  Navigator* navigator = nullptr;
  QList<std::pair<QString, QString>> shown;
  QMetaObject::Connection dialogs;
  QStringList hostCalls;
};

XvfbServer* ScreenShareCall::xvfb = nullptr;

// A screen larger than the room's share size.
class LargeScreenShareCall : public ScreenShareCall {
protected:
  static void SetUpTestSuite() { startScreen(QStringLiteral("3840x2160x24")); }
};

}  // namespace

TEST_F(ScreenShareCall, TheHostsAnswerDecidesWhetherThePickerOpens) {
  auto c = makeController();
  ASSERT_TRUE(runTask(c->start("c1", "Team", false), 30000));
  struct Case {
    QString answer;  // empty: no host handler
    const char* dialog;
  };
  const Case cases[] = {
      {"asked", nullptr},  // the system's own question is showing: nothing more
      {"denied", "qrc:/Tarvo/Call/ScreenRecordingPopup.qml"},
      {"granted", "qrc:/Tarvo/Call/ScreenSourceDialog.qml"},
      {"", "qrc:/Tarvo/Call/ScreenSourceDialog.qml"},
  };
  for (const auto& c2 : cases) {
    shown.clear();
    hostAnswers(c2.answer);
    bool done = false;
    detachLogged(
        [](QPointer<CallLiveKitController> c, bool* done) -> QCoro::Task<void> {
          co_await calls::shareScreen(c);
          *done = true;
        }(c.get(), &done),
        "the share road");
    if (!c2.dialog) {
      ASSERT_TRUE(waitUntil([&] { return done; }, 5000));
      EXPECT_EQ(hostCalls, QStringList({"requestAccess"}));
      EXPECT_TRUE(shown.isEmpty());
      continue;
    }
    ASSERT_TRUE(waitUntil([&] { return !shown.isEmpty(); }, 5000)) << c2.answer.toStdString();
    EXPECT_EQ(shown.first().second, c2.dialog) << c2.answer.toStdString();
    navigator->pop();  // closed without a choice
    ASSERT_TRUE(waitUntil([&] { return done; }, 5000));
    EXPECT_EQ(shown.size(), 1);
    EXPECT_FALSE(c->screenSharing()) << "nothing shared without a choice";
  }
  runTask(c->hangUp(), 10000);
}

TEST_F(ScreenShareCall, AChosenScreenIsSharedSealedAndStoppingTakesItOut) {
  auto c = makeController();
  ASSERT_TRUE(runTask(c->start("c1", "Team", false), 30000));
  const QString display = mainDisplayId();
  ASSERT_FALSE(display.isEmpty());
  hostAnswers("granted");
  bool done = false;
  detachLogged(
      [](QPointer<CallLiveKitController> c, bool* done) -> QCoro::Task<void> {
        co_await calls::shareScreen(c);
        *done = true;
      }(c.get(), &done),
      "the share road");
  ASSERT_TRUE(waitUntil([&] { return !shown.isEmpty(); }, 5000));
  navigator->pop(display);
  ASSERT_TRUE(waitUntil([&] { return done; }, 20000));
  EXPECT_TRUE(c->screenSharing());
  ASSERT_NE(screenTrack(), nullptr);
  EXPECT_EQ(screenTrack()->type(), livekit::VIDEO);
  EXPECT_EQ(screenTrack()->encryption(), livekit::Encryption::GCM);
  ASSERT_FALSE(c->participants().isEmpty());
  EXPECT_TRUE(c->participants()[0].hasScreenShare);
  EXPECT_EQ(c->participants()[0].videoTrackSid, QString::fromStdString(screenTrack()->sid()))
      << "the member's tile shows the shared screen";
  ASSERT_TRUE(waitUntil([&] { return media->received(identity).contains("video"); }, 15000))
      << "the screen's frames reach the room";
  // Held to 2.5 Mb/s: announced so, and the encoder set so.
  EXPECT_TRUE(waitUntil(
      [&] {
        return videoCap(*c, livekit::SCREEN_SHARE) == std::pair<uint32_t, int>{2500000, 2500000};
      },
      10000))
      << videoCap(*c, livekit::SCREEN_SHARE).first << " "
      << videoCap(*c, livekit::SCREEN_SHARE).second;

  // The share button again stops it: no picker, and the others see it stop.
  shown.clear();
  runTask(calls::shareScreen(c.get()), 30000);
  EXPECT_TRUE(shown.isEmpty());
  EXPECT_FALSE(c->screenSharing());
  EXPECT_FALSE(c->participants()[0].hasScreenShare);
  ASSERT_TRUE(waitUntil([&] { return screenTrack()->muted(); }, 15000));

  // A source that no longer exists shares nothing.
  runTask(c->toggleScreenShare(QStringLiteral("gone")), 10000);
  EXPECT_FALSE(c->screenSharing());
  runTask(c->hangUp(), 10000);
}

TEST_F(ScreenShareCall, AShareTheDesktopEndsIsTakenOut) {
  auto c = makeController();
  ASSERT_TRUE(runTask(c->start("c1", "Team", false), 30000));
  const QString display = mainDisplayId();
  ASSERT_FALSE(display.isEmpty());
  runTask(c->toggleScreenShare(display), 20000);
  ASSERT_TRUE(c->screenSharing());
  QString trackId;
  for (const auto& t : c->room()->localTracks())
    if (t.source == livekit::SCREEN_SHARE) trackId = t.track.id;
  ASSERT_FALSE(trackId.isEmpty());

  // Another track's end, and a malformed event, change nothing.
  hostTells({{"event", "desktopCaptureEnded"}, {"trackId", "other"}});
  hostTells({{"event", "desktopCaptureEnded"}, {"trackId", 7}});
  settleQueuedCalls();  // both events are in; a share they ended would be out of the room's tracks
  EXPECT_TRUE(c->screenSharing());
  const auto stillOut = c->room()->localTracks();
  EXPECT_TRUE(std::any_of(stillOut.cbegin(), stillOut.cend(),
                          [&](const auto& t) { return t.track.id == trackId; }));

  // The desktop's own stop (the portal closed its session): the others see the share stop.
  hostTells({{"event", "desktopCaptureEnded"}, {"trackId", trackId}});
  ASSERT_TRUE(waitUntil([&] { return !c->screenSharing(); }, 15000));
  EXPECT_FALSE(c->participants()[0].hasScreenShare);
  ASSERT_TRUE(waitUntil([&] { return screenTrack() && screenTrack()->muted(); }, 15000));
  runTask(c->hangUp(), 10000);
}

TEST_F(ScreenShareCall, TheCallPageNamesWhatTheMemberSharesUntilTheShareStops) {
  auto call = calls::ActiveCall::begin("Team", &locator);
  ASSERT_TRUE(runTask(call->controller->start("c1", "Team", false), 30000));
  CallLiveKitController* c = call->controller.get();
  QQmlEngine engine;
  auto view = openCallPage(engine, {{"resumed", true}, {"title", "Team"}});
  ASSERT_TRUE(view);
  const auto line = [&] { return view->item("callSharedSource"); };
  ASSERT_NE(line(), nullptr);
  EXPECT_FALSE(line()->isVisible()) << "nothing is shared yet";
  // The member alone fills the stage edge to edge while the tile shows no shared screen, and
  // lies between the bars, framed, while it shows the member's own.
  const auto mainTile = [&] {
    QQuickItem* tile = view->item("callMainTile");
    return std::tuple(tile->y(), tile->height(), tile->property("edgeToEdge").toBool());
  };
  EXPECT_EQ(mainTile(), std::tuple(0.0, 680.0, true));

  // The main screen, named as the picker names it (windows of this test are offscreen; the
  // bridge's own tests share an X window and see its title and kind on the track).
  const auto [id, name] = firstSource(SourceType::Screen);
  ASSERT_FALSE(name.isEmpty());
  runTask(c->toggleScreenShare(id), 20000);
  ASSERT_TRUE(c->screenSharing());
  EXPECT_EQ(c->sharedSourceName(), name);
  EXPECT_FALSE(c->sharedSourceIsWindow());
  view->settle();
  EXPECT_TRUE(line()->isVisible());
  ASSERT_TRUE(waitUntil([&] { return c->participants()[0].hasScreenShare; }, 10000));
  view->settle();
  EXPECT_EQ(mainTile(), std::tuple(60.0, 680.0 - 60 - 96, false));
  // A transcriber comes; the share opened full screen carries the page's header row, mark
  // included.
  room.addScriptedParticipant(c->callId(), "transcriber-1", "Notes",
                              livekit::ParticipantInfo::AGENT);
  ASSERT_TRUE(waitUntil([&] { return c->transcriberPresent(); }, 10000));
  QQuickItem* tile = view->item("callMainTile");
  QTest::mouseMove(view->window(),
                   tile->mapToScene({tile->width() / 2, tile->height() / 2}).toPoint());
  QQuickItem* open = nullptr;
  ASSERT_TRUE(waitUntil(
      [&] {
        for (QQuickItem* item : QmlView::shownItems(tile))
          if (item->objectName() == "participantFullScreen" && item->opacity() == 1.0) open = item;
        return open != nullptr;
      },
      5000));
  ASSERT_TRUE(view->click(open));
  ASSERT_TRUE(waitUntil(
      [&] {
        QQuickItem* header = view->item("callShareHeader");
        return header && header->isVisible();
      },
      5000));
  view->settle();
  QQuickItem* header = view->item("callShareHeader");
  QStringList shown;
  bool mark = false;
  for (QQuickItem* item : QmlView::shownItems(header)) {
    mark = mark || item->objectName() == "callTranscribingIndicator";
    if (item->objectName() == "callTitle") shown << item->property("text").toString();
  }
  EXPECT_TRUE(mark) << "the transcription mark in the share view's header";
  EXPECT_EQ(shown, QStringList{"Team"});
  // The member's own share is named as the tiles name the member, and reads as English for them.
  EXPECT_EQ(view->item("callSharingLabel")->property("text").toString(),
            QStringLiteral("You \u00b7 sharing the screen"));
  view->snapshot("call-share-view-header");
  EXPECT_EQ(line()->property("textFormat").toInt(), int(Qt::PlainText));
  EXPECT_EQ(line()->property("text").toString(),
            QStringLiteral("You are sharing \u201c%1\u201d").arg(name));
  view->snapshot("call-page-sharing-screen");
  runTask(c->toggleScreenShare(), 20000);
  ASSERT_FALSE(c->screenSharing());
  EXPECT_EQ(c->sharedSourceName(), "");
  view->settle();
  EXPECT_FALSE(line()->isVisible());
  EXPECT_EQ(mainTile(), std::tuple(0.0, 680.0, true));
  view.reset();
  runTask(c->hangUp(), 10000);
  call->end();
}

TEST_F(LargeScreenShareCall, AScreenLargerThanTheRoomsShareSizeGoesOutScaledIntoItWithItsAspect) {
  media->roomKey = chat.roomKey.toUtf8();
  auto c = makeController();
  ASSERT_TRUE(runTask(c->start("c1", "Team", false), 30000));
  ASSERT_EQ(c->room()->screenShareSize, QSize(1920, 1080));
  const QString display = mainDisplayId();
  ASSERT_FALSE(display.isEmpty());
  runTask(c->toggleScreenShare(display), 20000);
  ASSERT_TRUE(c->screenSharing());

  // The room hears of 1920 x 1080 for the 3840 x 2160 screen, and of no layer larger.
  ASSERT_NE(screenTrack(), nullptr);
  EXPECT_EQ(QSize(int(screenTrack()->width()), int(screenTrack()->height())), QSize(1920, 1080));
  ASSERT_GT(screenTrack()->layers_size(), 0);
  for (const auto& layer : screenTrack()->layers())
    EXPECT_TRUE(layer.width() <= 1920 && layer.height() <= 1080)
        << layer.width() << "x" << layer.height();

  // And that is what the room decodes of it, with the call's key.
  QString trackId;
  for (const auto& t : c->room()->localTracks())
    if (t.source == livekit::SCREEN_SHARE) trackId = t.track.id;
  ASSERT_FALSE(trackId.isEmpty());
  const auto seen = [&] { return media->receivedVideo(identity, trackId); };
  EXPECT_TRUE(waitUntil([&] { return seen().frames >= 3; }, 30000))
      << "the room decoded " << seen().frames << " pictures of the share";
  EXPECT_EQ(seen().size, QSize(1920, 1080));
  runTask(c->hangUp(), 10000);
}
