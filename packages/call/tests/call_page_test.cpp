// The call page offscreen over a real call: the speaker layout, the grid, the status and hang-up.
#include "call/active_call.h"
#include "call/call_layout.h"
#include "localization/translations.h"
#include "ui_kit/ui_kit_qml.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "call_fixture.h"
#include "support/qml_view.h"

using calls::ActiveCall;
using calls::ActiveCalls;

namespace {

class CallPageView : public CallFixture {
protected:
  void TearDown() override {
    view.reset();
    if (const auto c = ActiveCalls::instance().current()) c->end();
    CallFixture::TearDown();
  }
  std::shared_ptr<ActiveCall> connectedCall() {
    auto call = ActiveCall::begin("Team", &locator);
    EXPECT_TRUE(runTask(call->controller->start("c1", "Team", false), 30000));
    return call;
  }
  void showPage() {
    Translations::instance().changeLanguage("en");
    engine.addImportPath("qrc:/");
    registerUiKitQml(engine);
    view = QmlView::fromUrl(QUrl("qrc:/Tarvo/Call/CallPage.qml"),
                            {{"resumed", true}, {"title", "Team"}}, &engine);
    ASSERT_TRUE(view && view->root());
    view->window()->resize(960, 680);
    view->root()->setProperty("width", 960);
    view->root()->setProperty("height", 680);
    view->show();
    view->settle();
  }
  QVariantMap participantOf(const QString& objectName) {
    return view->property(objectName, "participant").toMap();
  }

  QQmlEngine engine;
  std::unique_ptr<QmlView> view;
};

}  // namespace

TEST_F(CallPageView, TwoPeopleShowTheOtherOnTheStageAndTheMemberInTheCorner) {
  auto call = connectedCall();
  const QString callId = call->controller->callId();
  ASSERT_TRUE(runTask(media->addScriptedMedia(callId, "bob~phone", "Bob", true), 10000));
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
  EXPECT_EQ(QRectF(pip->x(), pip->y(), pip->width(), pip->height()),
            QRectF(960 - 12 - 100, 60 + 12, 100, 140));
  EXPECT_EQ(view->text("callStatusText"), tr("call_calling")) << "nobody answered yet";
  // Bob's camera draws into his tile: the test pattern's bars, not the tile's one colour.
  RTCVideoRenderer* bobsVideo =
      call->controller->videoRenderer(call->controller->participants()[1].videoTrackSid);
  ASSERT_TRUE(waitUntil([&] { return bobsVideo->videoWidth() > 0; }, 10000));
  ASSERT_TRUE(waitUntil(
      [&] {
        QQuickItem* video = view->item("rtcVideoPicture");
        return video && video->isVisible();
      },
      10000));
  waitUntil([] { return false; }, 300);
  view->settle();
  const QImage shown = view->window()->grabWindow();
  QSet<QRgb> colours;
  for (int x = 100; x < 800; x += 20) colours.insert(shown.pixel(x, 340));
  EXPECT_GT(colours.size(), 3) << "the camera's picture fills the stage";
  view->snapshot("call-page-speaker");

  // Answered: the status counts the time; hanging up leaves the call.
  CallEntity active = *call->controller->call();
  active.status = CallStatus::active;
  active.answeredAt = QDateTime::currentDateTimeUtc().addSecs(-(4 * 60 + 7));
  call->controller->onCallUpdated(active);
  view->settle();
  EXPECT_TRUE(view->text("callStatusText").startsWith("04:0"))
      << view->text("callStatusText").toStdString();
  ASSERT_TRUE(view->click("callHangUpButton"));
  ASSERT_TRUE(waitUntil([&] { return !call->controller->connected(); }, 10000));
  EXPECT_TRUE(waitUntil(
      [&] { return requestCount("POST", "/api/calls/" + callId + "/leave/") == 1; }, 10000));
}

TEST_F(CallPageView, ThreePeopleAndTheRungOnesFillTheGrid) {
  auto call = connectedCall();
  const QString callId = call->controller->callId();
  room.addScriptedParticipant(callId, "ann~web", "Ann", livekit::ParticipantInfo::STANDARD);
  room.addScriptedParticipant(callId, "cid~web", "Cid", livekit::ParticipantInfo::STANDARD);
  CallEntity active = *call->controller->call();
  active.status = CallStatus::active;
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
  EXPECT_NEAR(ringing->width(), calls::gridTileWidth(4, 960, stageHeight), 1e-6);
  EXPECT_EQ(calls::gridColumns(4, 960, stageHeight), 2);
  view->snapshot("call-page-grid");
}

TEST_F(CallPageView, AMinimisedCallGoesOnInThePanelInTheWindowsCorner) {
  auto call = connectedCall();
  ASSERT_TRUE(runTask(media->addScriptedMedia(call->controller->callId(), "bob~phone", "Bob", true),
                      10000));
  ASSERT_TRUE(waitUntil([&] { return call->controller->participants().size() == 2; }, 15000));
  ActiveCalls::instance().setMinimized(true);
  ASSERT_TRUE(waitUntil([&] { return ActiveCalls::instance().panel() == call; }, 5000))
      << "the panel follows a turn later";
  engine.addImportPath("qrc:/");
  registerUiKitQml(engine);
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
  EXPECT_EQ(QPointF(panel->x(), panel->y()), QPointF(1000 - 300 - 24, 700 - 233 - 24));
  EXPECT_EQ(view->property("callPanelTile", "participant").toMap().value("name"), "Bob")
      << "the first remote participant";
  waitUntil([] { return false; }, 500);
  view->snapshot("call-panel");

  ASSERT_TRUE(view->click("callPanelMicrophone"));
  ASSERT_TRUE(waitUntil([&] { return !call->controller->microphoneOn(); }, 10000));
  ASSERT_TRUE(view->click("callPanelEnd"));
  ASSERT_TRUE(waitUntil([&] { return !ActiveCalls::instance().current(); }, 5000));
  EXPECT_TRUE(waitUntil(
      [&] {
        return requestCount("POST", "/api/calls/" + call->controller->callId() + "/leave/") == 1;
      },
      10000))
      << "ending from the panel hangs up";
}
