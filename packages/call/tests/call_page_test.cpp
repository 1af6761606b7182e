// The call page offscreen over a real call: the speaker layout, the grid, the status and hang-up.
#include "call/active_call.h"
#include "call/call_layout.h"
#include "call/calls_app_router.h"
#include "call/init_calls.h"
#include "desktop/desktop_windows.h"
#include "desktop/navigator.h"
#include "localization/translations.h"
#include "ui_kit/tests/kit_engine.h"
#include "ui_kit/theme/theme.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "call_fixture.h"
#include "support/photo_server.h"
#include "support/qml_view.h"
#include "support/registered_page.h"

using calls::ActiveCall;
using calls::ActiveCalls;

namespace {

// Adds the call page to the fixture that supplies the fake chat, room and media services. A test
// usually starts a call, brings the controller into the state it is about, and then opens the
// page, so the page's first look already belongs to that state. What follows is polled with
// waitUntil, since calls, frames and animations move on only while events are handled.
class CallPageView : public CallFixture {
protected:
  // Order matters: the page goes before the call it shows, and the call ends before the base
  // fixture is torn down. A failed ASSERT leaves a test early, so a call may still be running
  // here; current() is null when the test already ended it.
  void TearDown() override {
    view.reset();
    if (const auto c = ActiveCalls::instance().current()) c->end();
    CallFixture::TearDown();
  }
  // EXPECT is used because ASSERT can't return from a function that has a value. A start that
  // fails is recorded and the call is still handed back, so the test goes on to its own waits.
  std::shared_ptr<ActiveCall> connectedCall() {
    auto call = ActiveCall::begin("Team", &locator);
    EXPECT_TRUE(runTask(call->controller->start("c1", "Team", false), 30000));
    return call;
  }
  // Called once the controller is in the wanted state. Passing properties replaces the whole
  // default map, so a test that adds one, such as inWindow, must repeat resumed and title.
  void showPage(const QVariantMap& properties = {{"resumed", true}, {"title", "Team"}}) {
    view = openCallPage(engine, properties);
    ASSERT_TRUE(view);
  }
  // Reads what the QML tile was given, not what the controller holds, so a wrong binding shows up
  // here. A value that is no map becomes an empty one, and its missing name then fails the
  // comparison.
  QVariantMap participantOf(const QString& objectName) {
    return view->property(objectName, "participant").toMap();
  }

  // Declared before the view because members are destroyed in reverse order: the view's items must
  // be gone before the engine they were made with.
  QQmlEngine engine;
  std::unique_ptr<QmlView> view;
};

// Walks the visual tree depth first, a parent before its children. isVisible() is the effective
// state, so an item under a hidden parent is left out too. Matches are added to what `out` already
// holds, and a null root adds nothing.
void collectNamed(QQuickItem* item, const QString& name, QList<QQuickItem*>& out) {
  if (!item) return;
  if (item->objectName() == name && item->isVisible()) out.append(item);
  for (QQuickItem* child : item->childItems()) collectNamed(child, name, out);
}
// The visible items of that name, in the order the scene lists them.
QList<QQuickItem*> itemsNamed(QmlView& view, const QString& name) {
  QList<QQuickItem*> out;
  collectNamed(view.window()->contentItem(), name, out);
  return out;
}

}  // namespace

// Handed a call whose microphone is open and whose camera is off, the control buttons show so at
// once, without fading in from the look they had before the call arrived.
TEST_F(CallPageView, TheControlsShowTheCallsLooksAtOnce) {
  auto call = connectedCall();
  // The microphone must be open before the page exists. Were it to open later, the button would
  // change while shown, and the test would see that change instead of the first look.
  ASSERT_TRUE(waitUntil([&] { return call->controller->microphoneOn(); }, 15000));
  showPage();
  // Looks the fill up afresh on each call. With no visible fill it gives an invalid QColor, which
  // equals no theme colour, so a missing button look fails the comparison instead of crashing on
  // first().
  const auto fillOf = [&](const char* button) {
    QList<QQuickItem*> fills;
    collectNamed(view->item(button), "roundFill", fills);
    return fills.isEmpty() ? QColor() : fills.first()->property("color").value<QColor>();
  };
  const Theme& theme = Theme::instance();
  // Read without a wait: a button still fading from another look would have a colour in between
  // and fail here.
  EXPECT_EQ(fillOf("callMicrophoneButton"), theme.roundGlass()) << "open: glass, at once";
  EXPECT_EQ(fillOf("callCameraButton"), theme.roundLight()) << "off: white";
  // Muted from the page once settled: the button ends in the closed look.
  ASSERT_TRUE(waitUntil([&] { return view->property("callControls", "settled").toBool(); }, 10000));
  ASSERT_TRUE(view->click("callMicrophoneButton"));
  ASSERT_TRUE(waitUntil([&] { return !call->controller->microphoneOn(); }, 15000));
  // The controller reports the closed microphone before the button has finished fading, so the
  // colour is polled until it arrives.
  EXPECT_TRUE(
      waitUntil([&] { return fillOf("callMicrophoneButton") == theme.roundLight(); }, 10000));
}

TEST_F(CallPageView, TwoPeopleShowTheOtherOnTheStageAndTheMemberInTheCorner) {
  auto call = connectedCall();
  const QString callId = call->controller->callId();
  ASSERT_TRUE(runTask(media->addScriptedMedia(callId, "bob~phone", "Bob", true), 10000));
  // The size is checked first, which keeps p[1] in range. Index 0 is the member and index 1 is
  // Bob; his video has to be known before the page picks its tiles.
  ASSERT_TRUE(waitUntil(
      [&] {
        const auto& p = call->controller->participants();
        return p.size() == 2 && p[1].hasVideo;
      },
      15000));
  showPage();
  EXPECT_TRUE(view->warnings().isEmpty()) << view->warnings().join('\n').toStdString();
  EXPECT_TRUE(view->item("callSpeakerStage")->isVisible());
  EXPECT_FALSE(view->item("callGridStage")->isVisible());
  EXPECT_EQ(participantOf("callMainTile").value("name"), "Bob");
  EXPECT_EQ(participantOf("callPictureInPicture").value("name"), tr("call_you"));
  QQuickItem* pip = view->item("callPictureInPicture");
  // The corner tile is 12 in from the right edge of the 960 wide window and 12 below the 60 high
  // top bar: x is 960 - 12 - 100 = 848 and y is 72.
  EXPECT_EQ(QRectF(pip->x(), pip->y(), pip->width(), pip->height()),
            QRectF(960 - 12 - 100, 60 + 12, 100, 140));
  // Bob is in the media room, but the call's own record has not become active. The status follows
  // that record, not the number of people in the room.
  EXPECT_EQ(view->text("callStatusText"), tr("call_calling")) << "nobody answered yet";
  // Bob's camera draws into his tile: the test pattern's bars, not the tile's one colour.
  RTCVideoRenderer* bobsVideo =
      call->controller->videoRenderer(call->controller->participants()[1].videoTrackSid);
  // The renderer has no width until a frame has reached it, so this separates a camera that
  // delivers nothing from a tile that fails to draw.
  ASSERT_TRUE(waitUntil([&] { return bobsVideo->videoWidth() > 0; }, 10000));
  ASSERT_TRUE(waitUntil(
      [&] {
        QQuickItem* video = view->item("rtcVideoPicture");
        return video && video->isVisible();
      },
      10000));
  // The first frames may still be on their way to the screen: wait until the bars are drawn.
  QSet<QRgb> colours;
  // Each try grabs a new picture and starts with an empty set, so a single picture must hold the
  // colours. The row at half the 680 height is sampled from x = 100 to 780 in steps of 20, which
  // is 35 points; a tile of one colour would give a set of size 1.
  EXPECT_TRUE(waitUntil(
      [&] {
        view->settle();
        const QImage shown = view->window()->grabWindow();
        colours.clear();
        for (int x = 100; x < 800; x += 20) colours.insert(shown.pixel(x, 340));
        return colours.size() > 3;
      },
      10000))
      << "the camera's picture fills the stage: " << colours.size() << " colours";
  view->snapshot("call-page-speaker");

  // Answered: the status counts the time; hanging up leaves the call.
  CallEntity active = *call->controller->call();
  // Works on a copy of the controller's call and hands it back through onCallUpdated, so the page
  // learns of the answer by way of the controller.
  active.status = CallStatus::active;
  active.answeredAt = QDateTime::currentDateTimeUtc().addSecs(-(4 * 60 + 7));
  call->controller->onCallUpdated(active);
  view->settle();
  // Answered 4 * 60 + 7 = 247 seconds ago, the text starts at 04:07. Comparing only "04:0" leaves
  // room for the clock to reach 04:09 on a slow run.
  EXPECT_TRUE(view->text("callStatusText").startsWith("04:0"))
      << view->text("callStatusText").toStdString();
  ASSERT_TRUE(view->click("callHangUpButton"));
  ASSERT_TRUE(waitUntil([&] { return !call->controller->connected(); }, 10000));
  EXPECT_TRUE(waitUntil(
      [&] { return requestCount("POST", "/api/calls/" + callId + "/leave/") == 1; }, 10000));
}

TEST_F(CallPageView, WhileTheCallConnectsThePageSaysSoWithDimmedButtonsThatCannotMinimise) {
  // The start request is held: the call stays in its connecting phase until it is let go.
  chat.holdIf = [](const RecordedRequest& r) {
    return r.method == "POST" && r.path == "/api/conversations/c1/calls/";
  };
  auto call = ActiveCall::begin("Team", &locator);
  // The task is kept, not awaited: its request is held, so waiting here would not end. It is moved
  // into runTask after the release.
  auto starting = call->controller->start("c1", "Team", false);
  ASSERT_TRUE(waitUntil([&] { return chat.heldCount() == 1; }, 10000));
  ASSERT_FALSE(call->controller->call().has_value()) << "no call yet: the page says it connects";
  // Over the main window: the page that can be minimised.
  showPage({{"resumed", true}, {"title", "Team"}, {"inWindow", false}});
  EXPECT_TRUE(view->warnings().isEmpty()) << view->warnings().join('\n').toStdString();
  EXPECT_EQ(view->text("callStatusText"), tr("call_connecting"));
  EXPECT_FALSE(view->item("callSpeakerStage")->isVisible()) << "nobody is in the room yet";
  EXPECT_FALSE(view->item("callGridStage")->isVisible());
  QQuickItem* minimise = view->item("callMinimizeButton");
  ASSERT_TRUE(minimise && minimise->isVisible());
  // The dimmed button still takes the click below. What must hold is that the click changes
  // nothing, which is checked after a settle so that a late reaction would be seen.
  EXPECT_DOUBLE_EQ(minimise->opacity(), 0.4);
  view->snapshot("call-page-connecting");
  ASSERT_TRUE(view->click("callMinimizeButton"));
  view->settle();
  EXPECT_FALSE(ActiveCalls::instance().minimized()) << "minimising waits for the connection";
  ASSERT_TRUE(view->item("callPage")->isVisible());

  // The condition is cleared before the release, so a matching request that arrives afterwards is
  // not held again.
  chat.holdIf = {};
  chat.releaseHeld();
  ASSERT_TRUE(runTask(std::move(starting), 30000));
  view->settle();
  EXPECT_EQ(view->text("callStatusText"), tr("call_calling"));
  // The same item as before is read, not looked up again: the page has to brighten the existing
  // button when the call connects, not replace it.
  EXPECT_DOUBLE_EQ(minimise->opacity(), 1.0);
  EXPECT_TRUE(view->item("callSpeakerStage")->isVisible()) << "the member's own tile";
}

TEST_F(CallPageView, ThreePeopleAndTheRungOnesFillTheGrid) {
  auto call = connectedCall();
  const QString callId = call->controller->callId();
  // Ann and Cid join the room, while Dan below exists only in the call's record as ringing. The
  // controller therefore counts three participants with the member, and the grid draws a fourth
  // tile for Dan.
  room.addScriptedParticipant(callId, "ann~web", "Ann", livekit::ParticipantInfo::STANDARD);
  room.addScriptedParticipant(callId, "cid~web", "Cid", livekit::ParticipantInfo::STANDARD);
  CallEntity active = *call->controller->call();
  active.status = CallStatus::active;
  // The update carries the whole call, so the participants it already had are kept and Dan is
  // added to them.
  QList<CallParticipantEntity> members(active.participants.begin(), active.participants.end());
  members.append(CallParticipantEntity{CallUserEntity{"dan", "Dan", "Rung", "", std::nullopt},
                                       CallParticipantState::ringing, std::nullopt, std::nullopt});
  active.participants = members;
  call->controller->onCallUpdated(active);
  ASSERT_TRUE(waitUntil([&] { return call->controller->participants().size() == 3; }, 10000));
  showPage();
  EXPECT_TRUE(view->item("callGridStage")->isVisible());
  EXPECT_FALSE(view->item("callSpeakerStage")->isVisible());
  QQuickItem* ringing = view->item("ringingTile");
  ASSERT_NE(ringing, nullptr);
  EXPECT_EQ(ringing->property("name").toString(), "Dan Rung");
  // Four tiles in the stage between the bars pick two columns.
  const double stageHeight = 680 - 60 - 96;
  // 680 - 60 - 96 leaves a stage 524 high. The expected width comes from the layout function
  // itself, so this checks that the page uses that function with these sizes; the column count on
  // the next line pins its result to 2.
  EXPECT_NEAR(ringing->width(), calls::gridTileWidth(4, 960, stageHeight), 1e-6);
  EXPECT_EQ(calls::gridColumns(4, 960, stageHeight), 2);
  view->snapshot("call-page-grid");
}

// The members still rung: the photo cut to a circle (the tile's own colour in the corners of its
// box), the initials when the photo cannot be had or there is none; the avatar breathes by its
// opacity, never by its size.
TEST_F(CallPageView, ARungMembersPhotoIsCutToACircleAndTheInitialsStandInWithoutOne) {
  {
    // The server gets a block of its own because its end changes the process's trust. Page and
    // call are both finished inside the block, while the photos can still be served.
    PhotoServer photos;
    auto call = connectedCall();
    struct Rung {
      const char* ssoId;
      const char* firstName;
      std::optional<QString> photo;
      const char* initials;  // none when the photo shows
    };
    // One case for each way to a picture: Dan's photo loads, Eve's address has no photo behind it,
    // and Fay has no address at all. The expected initials are the first letters of both names, so
    // Eve Rung gives ER.
    const Rung rung[] = {{"dan", "Dan", photos.url("/photo.png"), nullptr},
                         {"eve", "Eve", photos.url("/gone.png"), "ER"},
                         {"fay", "Fay", std::nullopt, "FR"}};
    CallEntity active = *call->controller->call();
    active.status = CallStatus::active;
    QList<CallParticipantEntity> members(active.participants.begin(), active.participants.end());
    for (const Rung& r : rung)
      members.append(
          CallParticipantEntity{CallUserEntity{r.ssoId, r.firstName, "Rung", "", r.photo},
                                CallParticipantState::ringing, std::nullopt, std::nullopt});
    active.participants = members;
    call->controller->onCallUpdated(active);
    showPage();
    ASSERT_TRUE(waitUntil([&] { return itemsNamed(*view, "ringingTile").size() == 3; }, 5000));
    // Found by name, so the checks don't depend on the order of the tiles in the grid.
    const auto tileOf = [&](const QString& name) -> QQuickItem* {
      for (QQuickItem* tile : itemsNamed(*view, "ringingTile"))
        if (tile->property("name").toString() == name) return tile;
      return nullptr;
    };
    const auto avatarOf = [](QQuickItem* tile) {
      return tile->findChild<QQuickItem*>(QStringLiteral("ringingAvatar"));
    };
    for (const Rung& r : rung) {
      const QString name = QString::fromLatin1(r.firstName) + " Rung";
      QQuickItem* tile = tileOf(name);
      ASSERT_NE(tile, nullptr) << r.ssoId;
      QQuickItem* avatar = avatarOf(tile);
      ASSERT_NE(avatar, nullptr) << r.ssoId;
      // Takes the last two texts of the tile, so initials listed before them in the avatar don't
      // disturb the comparison.
      EXPECT_EQ(QmlView::shownTexts(tile).mid(QmlView::shownTexts(tile).size() - 2),
                (QStringList{name, tr("call_calling")}))
          << "the name at the bottom, calling under it";
      if (r.initials) {
        // Eve's initials may appear only after her photo has failed to load, hence the wait. Once
        // they show, photoShown must be false, or the two would be drawn together.
        ASSERT_TRUE(waitUntil(
            [&] {
              auto* text = avatar->findChild<QQuickItem*>(QStringLiteral("avatarInitialsText"));
              return text && text->isVisible() && text->property("text").toString() == r.initials;
            },
            5000))
            << r.ssoId;
        EXPECT_FALSE(avatar->property("photoShown").toBool()) << r.ssoId;
        continue;
      }
      ASSERT_TRUE(waitUntil([&] { return avatar->property("photoShown").toBool(); }, 5000));
      view->settle();
      // One picture of the window: the pulse moves the avatar's opacity between two looks.
      const QImage shot = view->window()->grabWindow();
      // The point is given in the item's own coordinates, mapped to the scene and then scaled by
      // the pixel ratio, because the grabbed image counts device pixels.
      const auto at = [&](QQuickItem* item, QPointF p) {
        return shot.pixelColor((item->mapToScene(p) * shot.devicePixelRatio()).toPoint());
      };
      const QColor background = at(tile, {6, tile->height() / 2});
      const double side = avatar->width();
      // The corner check needs a box large enough for its points to lie outside the circle. With a
      // side of 20 the radius is 10, and a point 1.5 in from both edges is 8.5 * 1.414, about 12,
      // from the centre.
      ASSERT_GT(side, 20);
      const QColor middle = at(avatar, {side / 2, side / 2});
      // Compared by a margin, not an exact colour: the avatar is partly transparent as it pulses,
      // so the photo is mixed with the tile's colour by a changing amount.
      EXPECT_GT(middle.red() - middle.green(), 60) << "the photo in the middle";
      for (const QPointF corner : {QPointF(1.5, 1.5), QPointF(side - 1.5, 1.5),
                                   QPointF(1.5, side - 1.5), QPointF(side - 1.5, side - 1.5)})
        EXPECT_EQ(at(avatar, corner), background)
            << "the photo is cut at " << corner.x() << "," << corner.y();
    }
    view->snapshot("call-page-ringing-photos");

    // The pulse: the avatar's opacity rises and falls between 0.4 and 0.9; its size stays.
    QQuickItem* avatar = avatarOf(tileOf("Dan Rung"));
    QList<double> opacities;
    QList<double> scales;
    // Records every step of the pulse, with the scale at the same moment, so a brief overshoot
    // between two polls of the waits below is still caught.
    QObject::connect(avatar, &QQuickItem::opacityChanged, [&] {
      opacities.append(avatar->opacity());
      scales.append(avatar->scale());
    });
    // Low, high and low again proves a full swing in both directions. The marks 0.5 and 0.8 lie
    // inside the range of 0.4 to 0.9, so polling needn't hit an exact end.
    ASSERT_TRUE(waitUntil([&] { return avatar->opacity() < 0.5; }, 5000));
    ASSERT_TRUE(waitUntil([&] { return avatar->opacity() > 0.8; }, 5000));
    ASSERT_TRUE(waitUntil([&] { return avatar->opacity() < 0.5; }, 5000)) << "and back";
    for (double o : opacities) {
      EXPECT_GE(o, 0.4 - 1e-9);
      EXPECT_LE(o, 0.9 + 1e-9);
    }
    for (double s : scales) EXPECT_EQ(s, 1.0);

    // A member who speaks among the rung ones: the grid tile's border takes the accent.
    const QString callId = call->controller->callId();
    room.addScriptedParticipant(callId, "ann~web", "Ann", livekit::ParticipantInfo::STANDARD);
    ASSERT_TRUE(waitUntil([&] { return call->controller->participants().size() == 2; }, 10000));
    room.sendSpeakers(callId, {{QStringLiteral("ann~web"), 0.8F}});
    ASSERT_TRUE(waitUntil([&] { return call->controller->participants()[1].speaking; }, 10000));
    QQuickItem* ann = nullptr;
    // The controller knows Ann before the page has made her tile, so the tiles are searched again
    // on each try.
    ASSERT_TRUE(waitUntil(
        [&] {
          for (QQuickItem* tile : itemsNamed(*view, "participantTile"))
            if (tile->property("participant").toMap().value("name") == "Ann") ann = tile;
          return ann != nullptr;
        },
        5000));
    const QColor accent = Theme::instance().accent();
    EXPECT_TRUE(waitUntil(
        [&] {
          const QImage shot = view->window()->grabWindow();
          // Samples 1.5 in from the left edge at half the height, where the border is drawn. The
          // exact accent is expected, so the wait also covers a colour still changing.
          const QPointF edge = ann->mapToScene({1.5, ann->height() / 2}) * shot.devicePixelRatio();
          return shot.pixelColor(edge.toPoint()) == accent;
        },
        5000))
        << "the speaker's border";
    for (const int width : {1280, 600}) {
      view->window()->resize(width, 800);
      view->root()->setProperty("width", width);
      view->root()->setProperty("height", 800);
      view->settle();
      view->snapshot(QStringLiteral("call-page-ringing-speaking-%1").arg(width));
    }
    // The page goes before the block ends: the opacity handler above writes into lists that live
    // in this block, and destroying the avatar disconnects it.
    view.reset();
    call->end();
  }
  // The photos' server put the process's trust back as it went; the call's services need it.
  installProcessTls({TestCertificates::get().caCertificate});
}

// The control bar keeps its one row in any width: scaled down as a whole, its ends stay inside
// the window; in a wide window it keeps its size.
TEST_F(CallPageView, TheControlBarShrinksAsAWholeToFitANarrowWindow) {
  auto call = connectedCall();
  showPage();
  QQuickItem* bar = view->item("callControls");
  ASSERT_NE(bar, nullptr);
  // width() is the layout width, which a scale leaves alone. The drawn width has to come from
  // mapping the bar's rectangle to the scene, as the loop does.
  const double natural = bar->width();
  ASSERT_GT(natural, 300);
  for (const int width : {960, 360, 280}) {
    view->window()->resize(width, 680);
    view->root()->setProperty("width", width);
    view->settle();
    const QRectF drawn = bar->mapRectToScene(QRectF(0, 0, bar->width(), bar->height()));
    EXPECT_GE(drawn.left(), 0) << width;
    EXPECT_LE(drawn.right(), width) << width;
    // A bar that fits with 24 to spare keeps its exact width; otherwise it is drawn 24 narrower
    // than the window. At 280 the second case is certain, since the bar is over 300 wide, and the
    // drawn width must be about 256.
    if (natural + 24 <= width)
      EXPECT_DOUBLE_EQ(drawn.width(), natural) << width;
    else
      EXPECT_NEAR(drawn.width(), width - 24, 1) << width;
    // Shrinking must not lift the bar: its drawn bottom is 680 - 24 = 656 at each width.
    EXPECT_NEAR(drawn.bottom(), 680 - 24, 1) << width << ": it stays on the bottom edge";
  }
  view->snapshot("call-page-narrow-controls");
}

TEST_F(CallPageView, AMinimisedCallGoesOnInThePanelInTheWindowsCorner) {
  auto call = connectedCall();
  ASSERT_TRUE(runTask(media->addScriptedMedia(call->controller->callId(), "bob~phone", "Bob", true),
                      10000));
  ASSERT_TRUE(waitUntil([&] { return call->controller->participants().size() == 2; }, 15000));
  ActiveCalls::instance().setMinimized(true);
  ASSERT_TRUE(waitUntil([&] { return ActiveCalls::instance().panel() == call; }, 5000))
      << "the panel follows a turn later";
  // The panel is shown from its own small scene instead of through showPage, so the engine and the
  // language are set up here, before any QML is loaded.
  setUpKitEngine(engine);
  Translations::instance().changeLanguage("en");
  view = QmlView::fromText(
      "import QtQuick\nimport Tarvo.Call\n"
      "Item { width: 1000; height: 700\n"
      "  CallPanelHost { anchors.fill: parent } }",
      {}, &engine);
  ASSERT_TRUE(view && view->root());
  view->show();
  view->settle();
  QQuickItem* panel = view->item("callFloatingPanel");
  ASSERT_NE(panel, nullptr);
  // The panel is 300 by 233 and keeps 24 from the right and bottom edges: x is 676 and y is 443 in
  // the 1000 by 700 scene.
  EXPECT_EQ(QPointF(panel->x(), panel->y()), QPointF(1000 - 300 - 24, 700 - 233 - 24));
  EXPECT_EQ(view->property("callPanelTile", "participant").toMap().value("name"), "Bob")
      << "the first remote participant";
  view->settle();
  view->snapshot("call-panel");

  ASSERT_TRUE(view->click("callPanelMicrophone"));
  ASSERT_TRUE(waitUntil([&] { return !call->controller->microphoneOn(); }, 10000));
  ASSERT_TRUE(view->click("callPanelEnd"));
  // The running call is dropped from ActiveCalls, but the test's shared pointer keeps the object
  // alive, so its id can still be read for the request below.
  ASSERT_TRUE(waitUntil([&] { return !ActiveCalls::instance().current(); }, 5000));
  EXPECT_TRUE(waitUntil(
      [&] {
        return requestCount("POST", "/api/calls/" + call->controller->callId() + "/leave/") == 1;
      },
      10000))
      << "ending from the panel hangs up";
}

namespace {
// The position within the parent item. For the panel this matches the scene, since its host fills
// the window from the origin.
QPointF placeOf(QQuickItem* item) { return {item->x(), item->y()}; }
// Presses on the item's centre, moves by `by` in steps as a hand would, and lets go.
void drag(QQuickWindow* window, QQuickItem* item, QPoint by) {
  // The press lands at half the item's width and 20 below its top edge. For the panel in its
  // corner that is 676 + 150 = 826 and 443 + 20 = 463.
  const QPoint from = item->mapToScene(QPointF(item->width() / 2, 20)).toPoint();
  QTest::mousePress(window, Qt::LeftButton, {}, from);
  for (int step = 1; step <= 10; ++step) {
    // Multiplied before it is divided, so rounding doesn't add up over the steps: 400 across moves
    // 40 at a time and ends at exactly 400.
    QTest::mouseMove(window, from + by * step / 10);
    // Lets events and frames run between the moves, so the panel follows a series of positions and
    // not one jump.
    QTest::qWait(16);
  }
  QTest::mouseRelease(window, Qt::LeftButton, {}, from + by);
}
}  // namespace

// Brought forward with no call window, the running call's page comes over the main window; it
// minimises to the panel, which is dragged and then opens the page again.
TEST_F(CallPageView, OverTheMainWindowTheCallMinimisesToAPanelThatIsDraggedAndOpensItAgain) {
  auto call = connectedCall();
  setUpKitEngine(engine);
  Translations::instance().changeLanguage("en");
  DesktopWindows& windows = DesktopWindows::instance();
  Navigator* navigator = windows.mainNavigator();
  view = QmlView::fromText(
      "import QtQuick\nimport Tarvo.UiKit\nimport Tarvo.Call\n"
      "Item { width: 1000; height: 700\n"
      "  property var mainNavigator\n"
      "  NavigatorHost { anchors.fill: parent; navigator: parent.mainNavigator }\n"
      "  CallPanelHost { anchors.fill: parent } }",
      {{"mainNavigator", QVariant::fromValue(navigator)}}, &engine);
  ASSERT_TRUE(view && view->root());
  view->show();
  // The navigator's host is in this scene and its window is made known as the main one before the
  // call is opened, since with no call window the page has to come up here.
  windows.setMainWindow(view->window());
  ASSERT_FALSE(windows.focus("call")) << "no call window in this test";
  // The page the member was on stays under the call's.
  navigator->push("home", "qrc:/Tarvo/UiKit/EmptyDataWidget.qml", {{"text", "Home"}});

  calls::CallsAppRouter::openActiveCall();
  ASSERT_TRUE(waitUntil([&] { return view->item("callPage") != nullptr; }, 5000));
  view->settle();
  // Read right after one settle, while the slide is still running; the wait below then sees it
  // reach 0.
  EXPECT_GT(view->property("callPage", "slideOffset").toDouble(), 0) << "it comes up from below";
  ASSERT_TRUE(
      waitUntil([&] { return view->property("callPage", "slideOffset").toDouble() == 0; }, 5000));
  EXPECT_EQ(view->text("callTitle"), "Team");
  QQuickItem* minimise = view->item("callMinimizeButton");
  ASSERT_TRUE(minimise && minimise->isVisible()) << "over the main window it can be minimised";
  view->snapshot("call-page-main-window");

  ASSERT_TRUE(view->click(minimise));
  // The first tap starts the way down and the page is still there to take a second one. If that
  // popped again, the "home" route below would go too, which the check of the routes would show.
  ASSERT_TRUE(view->click(minimise)) << "a second tap while it goes down pops nothing more";
  ASSERT_NE(view->item("callPage"), nullptr) << "it goes back down first";
  ASSERT_TRUE(waitUntil([&] { return view->item("callFloatingPanel") != nullptr; }, 20000));
  EXPECT_EQ(ActiveCalls::instance().panel(), call);
  EXPECT_TRUE(call->controller->connected()) << "the call goes on";
  QQuickItem* panel = view->item("callFloatingPanel");
  const QPointF corner(1000 - 300 - 24, 700 - 233 - 24);
  ASSERT_TRUE(waitUntil([&] { return view->item("callPage") == nullptr; }, 5000));
  EXPECT_EQ(placeOf(panel), corner);
  EXPECT_EQ(navigator->routes(), QStringList{"home"}) << "one pop for the two taps";
  EXPECT_EQ(view->property("callPanelTile", "participant").toMap().value("name"), tr("call_you"))
      << "alone in the room, the member's own tile";

  // Dragged past the right and bottom edges it stays 24 inside; past the left one, too.
  drag(view->window(), panel, {400, 300});
  view->settle();
  // Moved by 400 and 300 from 676 and 443, the panel would leave the window; it is held at the
  // largest place allowed, which is where it began.
  EXPECT_EQ(placeOf(panel), corner);
  drag(view->window(), panel, {-2000, -100});
  view->settle();
  // Across, 676 - 2000 is held at 24. Down, 443 - 100 = 343 is within bounds and is kept, so each
  // direction is limited by itself.
  EXPECT_EQ(placeOf(panel), QPointF(24, corner.y() - 100));
  view->snapshot("call-panel-dragged");

  // Its open button brings the page back over the main window, and the panel goes.
  ASSERT_TRUE(view->click("callPanelOpen"));
  ASSERT_TRUE(waitUntil([&] { return view->item("callPage") != nullptr; }, 5000));
  ASSERT_TRUE(waitUntil([&] { return view->item("callFloatingPanel") == nullptr; }, 5000));
  EXPECT_EQ(ActiveCalls::instance().current(), call);
  EXPECT_EQ(navigator->routes().size(), 2) << "the member's page under the call's";

  // The page must have stopped sliding before the click, which aims at the place the button has at
  // that moment.
  ASSERT_TRUE(
      waitUntil([&] { return view->property("callPage", "slideOffset").toDouble() == 0; }, 5000));
  ASSERT_TRUE(view->click("callHangUpButton"));
  ASSERT_TRUE(waitUntil([&] { return !ActiveCalls::instance().current(); }, 10000));
  EXPECT_EQ(navigator->routes(), QStringList{"home"}) << "the ended call's page closed";
  // DesktopWindows outlives the test while the view is destroyed in TearDown, so the window is
  // withdrawn first and no pointer to it stays behind.
  windows.setMainWindow(nullptr);
}

TEST_F(CallPageView, TheLobbyBannerHoldsOnlyTheAnsweredGuestsButtonsUntilTheAnswerIsDone) {
  // The call already exists and is active, so it is joined and not started. Its meeting id m1 ties
  // it to the lobby whose two guests are set below; the second has an empty name.
  Json meetingCall = callObject("c9", "conv9", "active");
  meetingCall["meeting"] = Json{{"id", "m1"}};
  chat.calls.append(meetingCall);
  chat.lobbies["m1"] = {
      Json{{"id", "g1"}, {"name", "Ann Lee"}, {"knocked_at", "2026-03-01T10:00:00Z"}},
      Json{{"id", "g2"}, {"name", ""}, {"knocked_at", "2026-03-01T10:01:00Z"}}};
  auto call = ActiveCall::begin("Team", &locator);
  ASSERT_TRUE(runTask(call->controller->join("c9", std::nullopt, "Team", false), 30000));
  ASSERT_TRUE(waitUntil([&] { return call->controller->lobbyGuests().size() == 2; }, 5000));
  showPage();
  EXPECT_TRUE(view->item("callLobbyBanner")->isVisible());
  EXPECT_EQ(view->text("callLobbyTitle"), tr("call_lobby_waiting", {"2"}));
  view->snapshot("call-page-lobby");

  // Only admit requests are held, which keeps the first guest's answer under way for as long as
  // the button states are being checked.
  chat.holdIf = [](const RecordedRequest& r) { return r.path.endsWith("/admit/"); };
  QList<QQuickItem*> admits = itemsNamed(*view, "callLobbyAdmit");
  QList<QQuickItem*> declines = itemsNamed(*view, "callLobbyDecline");
  ASSERT_EQ(admits.size(), 2);
  ASSERT_EQ(declines.size(), 2);
  ASSERT_TRUE(view->click(admits[0]));
  ASSERT_TRUE(waitUntil([&] { return chat.heldCount() == 1; }, 5000));
  EXPECT_FALSE(admits[0]->property("enabled").toBool());
  EXPECT_FALSE(declines[0]->property("enabled").toBool()) << "both buttons of that guest wait";
  EXPECT_TRUE(admits[1]->property("enabled").toBool()) << "the other guest can be answered";
  EXPECT_TRUE(declines[1]->property("enabled").toBool());

  // setProperty with an undeclared name puts a dynamic property on this one object. A row that was
  // rebuilt would come without it, so finding the mark later proves the item was kept.
  admits[1]->setProperty("keptMark", true);
  chat.holdIf = {};
  chat.releaseHeld();
  ASSERT_TRUE(waitUntil([&] { return call->controller->lobbyGuests().size() == 1; }, 5000));
  view->settle();
  EXPECT_EQ(view->text("callLobbyTitle"), tr("call_lobby_title")) << "one guest left";
  // Looked up again because the admitted guest's row is gone, and the earlier list still holds
  // pointers to its buttons.
  admits = itemsNamed(*view, "callLobbyAdmit");
  ASSERT_EQ(admits.size(), 1);
  EXPECT_TRUE(admits[0]->property("enabled").toBool());
  EXPECT_TRUE(admits[0]->property("keptMark").toBool()) << "the guest still waiting keeps its row";
  EXPECT_EQ(chat.requestsTo("POST", "/api/meetings/m1/lobby/g1/admit/").size(), 1);
}

TEST_F(CallPageView, ATranscriberInTheRoomShowsTheMarkBesideTheTitle) {
  auto call = connectedCall();
  showPage();
  QQuickItem* mark = view->item("callTranscribingIndicator");
  ASSERT_NE(mark, nullptr);
  EXPECT_FALSE(mark->isVisible());
  // The kind AGENT is what sets this participant apart from Ann and Cid in the grid test, who join
  // as STANDARD.
  room.addScriptedParticipant(call->controller->callId(), "transcriber-1", "Notes",
                              livekit::ParticipantInfo::AGENT);
  ASSERT_TRUE(waitUntil([&] { return call->controller->transcriberPresent(); }, 10000));
  view->settle();
  EXPECT_TRUE(mark->isVisible());
  EXPECT_EQ(view->property("callTranscribingIndicator", "size").toDouble(), 13);
  // Beside the title, not over it.
  QQuickItem* title = view->item("callTitle");
  // The mark's right edge must not pass the title's left edge. Both points are mapped to the scene
  // because the two items may have different parents.
  EXPECT_LE(mark->mapToScene({mark->width(), 0}).x(), title->mapToScene({}).x());
  EXPECT_NEAR(mark->mapToScene({0, mark->height() / 2}).y(),
              title->parentItem()->mapToScene({0, title->parentItem()->height() / 2}).y(), 1);
  // The mark moves by itself: its phase runs with the frames.
  const double before = mark->property("phase").toDouble();
  EXPECT_TRUE(waitUntil([&] { return mark->property("phase").toDouble() > before; }, 10000));
  for (QQuickItem* bar : itemsNamed(*view, "callTranscribingBar")) {
    // The full height is 1.5 times the mark's size, 1.5 * 13 = 19.5, and the lowest is a fifth of
    // that, 3.9. The tiny allowance is for rounding.
    EXPECT_GE(bar->height(), 0.2 * 1.5 * 13 - 1e-9);
    EXPECT_LE(bar->height(), 1.5 * 13 + 1e-9);
  }
  view->snapshot("call-page-transcribing");
}

// Needs no call. The dialog is shown directly in a view, while the navigator holds a route of the
// same dialog with nothing here drawing it. A button in the view closes that route, and its result
// arrives through routeCompleted.
TEST(CallLeaveDialog, EachButtonClosesTheQuestionWithItsAnswer) {
  Translations::instance().changeLanguage("en");
  for (const bool leave : {false, true}) {
    QQmlEngine engine;
    setUpKitEngine(engine);
    auto view = QmlView::fromUrl(QUrl("qrc:/Tarvo/Call/LeaveCallDialog.qml"), {}, &engine);
    ASSERT_TRUE(view && view->root());
    EXPECT_TRUE(view->warnings().isEmpty()) << view->warnings().join('\n').toStdString();
    DesktopWindows::instance().setMainWindow(view->window());
    Navigator* navigator = DesktopWindows::instance().mainNavigator();
    // Empty until the route completes, so "not answered yet" differs from the answer false that
    // staying gives.
    std::optional<QVariant> answer;
    const auto done = QObject::connect(navigator, &Navigator::routeCompleted,
                                       [&](const QString& name, const QVariant& result) {
                                         if (name == "leave question") answer = result;
                                       });
    navigator->showDialog("leave question", "qrc:/Tarvo/Call/LeaveCallDialog.qml", {}, true,
                          QColor());
    view->show();
    view->settle();
    if (!leave) view->snapshot("call-leave-question");
    ASSERT_TRUE(view->click(leave ? "callLeaveButton" : "callStayButton"));
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }, 5000)) << leave;
    EXPECT_EQ(answer->toBool(), leave);
    // The navigator lives on after this pass of the loop, but the handler refers to this pass's
    // `answer`, so it has to be disconnected before that goes.
    QObject::disconnect(done);
    DesktopWindows::instance().setMainWindow(nullptr);
  }
}

// The full-window share view leaves when the share ends, and only once, whatever follows.
TEST(CallShareView, TheEndOfTheShareLeavesOnceAndEscapeAfterItDoesNothingMore) {
  Translations::instance().changeLanguage("en");
  QQmlEngine engine;
  setUpKitEngine(engine);
  // The outer item stands in for the page: it owns the shared participant and counts each call of
  // exitAction, so a second leave shows as 2.
  auto view = QmlView::fromText(
      "import QtQuick\nimport Tarvo.Call\n"
      "Item { width: 640; height: 360; property int exits: 0\n"
      "  property var shared: ({ hasScreenShare: true, videoTrackSid: '' })\n"
      "  CallScreenShareView { anchors.fill: parent; participant: parent.shared; name: 'Bob'\n"
      "    title: 'Team'; exitAction: () => parent.exits++ } }",
      {}, &engine);
  ASSERT_TRUE(view && view->root());
  view->show();
  view->settle();
  view->snapshot("call-share-view");
  EXPECT_EQ(view->root()->property("exits").toInt(), 0) << "a running share stays";
  EXPECT_EQ(view->item("callSharingLabel")->property("text").toString(),
            QStringLiteral("Bob \u00b7 sharing the screen"));

  view->root()->setProperty("shared", QVariantMap{{"hasScreenShare", false}});
  ASSERT_TRUE(waitUntil([&] { return view->root()->property("exits").toInt() == 1; }, 2000));
  // Two more reasons to leave follow the first: the Escape key, and then a participant that is
  // gone altogether, since an invalid QVariant reaches QML as undefined. The count must stay at 1
  // through both.
  view->pressKey(Qt::Key_Escape);
  view->root()->setProperty("shared", QVariant());
  // A further leave would be called after the frame that asked for it: let that turn pass.
  view->settle();
  view->settle();
  EXPECT_EQ(view->root()->property("exits").toInt(), 1);
}
