// The member's services in the real program at the widths a member's window may have: signed in
// as a member does and then given 600 x 760 (the compact workspace) or 1280 x 820 (the desktop
// shell), the program tells the service the member is active, and a ring from Bogdan shows the
// incoming-call alert, whose "Video" answer joins the call.
#include "sandbox/road_fixture.h"
#include "sandbox/sign_in_road.h"
#include "support/centrifugo_server.h"

namespace {

class MemberServicesRoadTest : public RoadFixture, public ::testing::WithParamInterface<QSize> {
protected:
  MemberServicesRoadTest() { windowSize = QSize(1280, 820); }
  QString shot(const char* what) const {
    return QStringLiteral("member-services-%1-%2").arg(GetParam().width()).arg(QLatin1String(what));
  }
};

TEST_P(MemberServicesRoadTest, ThePresenceIsSentAndARingShowsItsAlertAndAnswers) {
  ASSERT_NO_FATAL_FAILURE(startProgram());
  const QString failed = sign_in_road::signIn(*desktop, QLatin1String(Sandbox::kMemberA.email),
                                              QLatin1String(Sandbox::kPasswordA), shot("sign-in-"));
  ASSERT_TRUE(failed.isEmpty()) << failed.toStdString() << "\n" << context();
  const QSize size = GetParam();
  ASSERT_TRUE(
      desktop->moveWindow(QStringLiteral("Tarvo"), QPoint(0, 0)) &&
      desktop->resizeWindow(QStringLiteral("Tarvo"), size) &&
      waitUntil([&] { return desktop->windowGeometry(QStringLiteral("Tarvo")).size() == size; },
                kPatienceMs))
      << context();
  const QString personal = QStringLiteral("user:") + QLatin1String(Sandbox::kMemberA.ssoId);
  ASSERT_TRUE(sandbox->realtime().waitFor(
      [&] { return !sandbox->realtime().subscribers(personal).isEmpty(); }, kPatienceMs))
      << context();
  // The heartbeat has reported the member active.
  EXPECT_TRUE(sandbox->waitForServed(QStringLiteral("chat"), QStringLiteral("POST"),
                                     QStringLiteral("/api/me/activity/"), kPatienceMs))
      << "the presence heartbeat\n"
      << context();

  const QString callId = sandbox->ringAFromB();
  const auto video = tree->waitFor(atspi_role::button, QStringLiteral("Video"), kPatienceMs);
  ASSERT_TRUE(video) << "the incoming-call alert\n" << context();
  EXPECT_TRUE(tree->find(atspi_role::button, QStringLiteral("Decline"))) << context();
  waitUntil([] { return false; }, 500);  // the alert's first frame
  desktop->saveScreenshot(shot("ring"));
  ASSERT_TRUE(desktop->click(video->centre()));
  ASSERT_TRUE(sandbox->waitForServed(
      QStringLiteral("chat"), QStringLiteral("POST"),
      QStringLiteral("/api/calls/") + callId + QStringLiteral("/join/"), kPatienceMs))
      << context();
  desktop->saveScreenshot(shot("answered"));
}

INSTANTIATE_TEST_SUITE_P(Widths, MemberServicesRoadTest,
                         ::testing::Values(QSize(600, 760), QSize(1280, 820)),
                         [](const auto& info) { return "W" + std::to_string(info.param.width()); });

}  // namespace
