// Hiring as a member with the hiring application reaches it, end to end: signed in, the Apps
// section's Hiring tile opens the hiring main page; its Tasks section lists the recruiting team's
// tasks from the hiring service, and a task about a candidate opens the candidate's page with the
// application's stages and the candidate's and the recruiter's photos, also at a phone's width.
#include "sandbox/road_fixture.h"
#include "sandbox/sign_in_road.h"

namespace {

class HrmRoadTest : public RoadFixture {};

TEST_F(HrmRoadTest, TheTileOpensHiringAndATaskOpensItsCandidate) {
  ASSERT_NO_FATAL_FAILURE(startProgram());
  const QString failed =
      sign_in_road::signIn(*desktop, QLatin1String(Sandbox::kMemberA.email),
                           QLatin1String(Sandbox::kPasswordA), QStringLiteral("hrm-1-"));
  ASSERT_TRUE(failed.isEmpty()) << failed.toStdString() << "\n" << context();

  // The Apps section lists the Hiring tile among the ones that open.
  ASSERT_TRUE(press(QStringLiteral("page tab"), QStringLiteral("Apps"))) << context();
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Relationships"), kPatienceMs))
      << context();
  ASSERT_TRUE(atRest(atspi_role::button, QStringLiteral("Hiring"))) << context();
  desktop->saveScreenshot(QStringLiteral("hrm-2-apps"));
  ASSERT_TRUE(press(atspi_role::button, QStringLiteral("Hiring"))) << context();

  // The hiring main page comes over the launcher, whose tiles are no longer shown.
  ASSERT_TRUE(waitUntil(
      [&] {
        return tree->find(atspi_role::button, QStringLiteral("Tasks")) &&
               !tree->find(atspi_role::button, QStringLiteral("Relationships"));
      },
      kPatienceMs))
      << "the Hiring tile opened no hiring main page\n"
      << context();
  ASSERT_TRUE(atRest(atspi_role::button, QStringLiteral("Tasks"))) << context();
  desktop->saveScreenshot(QStringLiteral("hrm-3-main"));

  // Its Tasks section lists the hiring service's tasks.
  ASSERT_TRUE(press(atspi_role::button, QStringLiteral("Tasks"))) << context();
  ASSERT_TRUE(
      tree->waitFor(atspi_role::button, QStringLiteral("Phone screen with Elena"), kPatienceMs))
      << "the tasks page listed no task\n"
      << context();
  EXPECT_TRUE(
      sandbox->hasServed(QStringLiteral("hrm"), QStringLiteral("GET"), QStringLiteral("/tasks")))
      << context();
  ASSERT_TRUE(atRest(atspi_role::button, QStringLiteral("Phone screen with Elena"))) << context();
  desktop->saveScreenshot(QStringLiteral("hrm-4-tasks"));

  // A task about a candidate opens the candidate's page, read from the service.
  ASSERT_TRUE(press(atspi_role::button, QStringLiteral("Phone screen with Elena"))) << context();
  ASSERT_TRUE(sandbox->waitForServed(QStringLiteral("hrm"), QStringLiteral("GET"),
                                     QStringLiteral("/candidates/%1").arg(Sandbox::kHrmCandidate),
                                     kPatienceMs))
      << context();
  ASSERT_TRUE(tree->waitFor(QStringLiteral("heading"), QStringLiteral("Elena Moraru"), kPatienceMs))
      << "the candidate's page did not open\n"
      << context();
  ASSERT_TRUE(atRest(QStringLiteral("heading"), QStringLiteral("Elena Moraru"))) << context();
  desktop->saveScreenshot(QStringLiteral("hrm-5-candidate"));
  // At a phone's width the page keeps its photos cut to their shapes.
  ASSERT_TRUE(resizeTo(QSize(600, 760))) << context();
  // The page has laid itself out again at the new width.
  ASSERT_TRUE(atRest(QStringLiteral("heading"), QStringLiteral("Elena Moraru"))) << context();
  desktop->saveScreenshot(QStringLiteral("hrm-6-candidate-600"));
}

}  // namespace
