// The CRM as a member reaches it, end to end: signed in, the Apps section's CRM tile opens the CRM
// main page on its overview of the day; the Opportunities tab lists the sales pipeline; More's
// "Opportunities" comes back to that tab; Create → Deal opens the board, where a card dragged to
// the next column moves there without a request to the CRM service.
#include "sandbox/road_fixture.h"
#include "sandbox/sign_in_road.h"
#include "support/fake_crm_service.h"

#include <QTest>

namespace {

class CrmRoadTest : public RoadFixture {
protected:
  bool clickOn(const QString& role, const QString& name) {
    const auto control = tree->waitFor(role, name, kPatienceMs);
    return control && desktop->click(control->centre());
  }
  int crmRequests() const { return int(sandbox->crm().requests().size()); }
};

TEST_F(CrmRoadTest, TheTileOpensTheCrmAndACardMovesOnTheBoardOnly) {
  ASSERT_NO_FATAL_FAILURE(startProgram());
  const QString failed =
      sign_in_road::signIn(*desktop, QLatin1String(Sandbox::kMemberA.email),
                           QLatin1String(Sandbox::kPasswordA), QStringLiteral("crm-1-"));
  ASSERT_TRUE(failed.isEmpty()) << failed.toStdString() << "\n" << context();

  // The Apps section's CRM tile opens the main page on the overview.
  const QString tab = QStringLiteral("page tab");
  ASSERT_TRUE(clickOn(tab, QStringLiteral("Apps"))) << context();
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Tasks"), kPatienceMs)) << context();
  QTest::qWait(500);
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("CRM"))) << context();
  ASSERT_TRUE(
      tree->waitFor(atspi_role::button, QStringLiteral("Follow up with Globex"), kPatienceMs))
      << "the CRM opened on no overview of the day\n"
      << context();
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Acme renewal review"), kPatienceMs))
      << context();
  EXPECT_TRUE(sandbox->hasServed(QStringLiteral("crm"), QStringLiteral("GET"),
                                 QStringLiteral("/logs/inbox/feed")))
      << context();
  desktop->saveScreenshot(QStringLiteral("crm-2-overview"));

  // The Opportunities tab lists the sales pipeline.
  ASSERT_TRUE(clickOn(tab, QStringLiteral("Opportunities"))) << context();
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Acme renewal"), kPatienceMs))
      << "the Opportunities tab listed nothing\n"
      << context();
  desktop->saveScreenshot(QStringLiteral("crm-3-opportunities"));

  // More → Opportunities switches back to that tab.
  ASSERT_TRUE(clickOn(tab, QStringLiteral("More"))) << context();
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("Opportunities"))) << context();
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Acme renewal"), kPatienceMs))
      << "More's Opportunities did not switch the tab\n"
      << context();

  // Create → Deal opens the board.
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("Create"))) << context();
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Deal"), kPatienceMs)) << context();
  QTest::qWait(500);
  desktop->saveScreenshot(QStringLiteral("crm-4-create"));
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("Deal"))) << context();
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Add deal"), kPatienceMs))
      << "Deal opened no board\n"
      << context();
  QTest::qWait(500);
  desktop->saveScreenshot(QStringLiteral("crm-5-board"));

  // A card held and dragged onto the next column, which shows at the board's right edge.
  const auto before =
      tree->waitFor(atspi_role::button, QStringLiteral("Globex pilot"), kPatienceMs);
  ASSERT_TRUE(before) << context();
  const int requests = crmRequests();
  const QImage screen = desktop->screenshot();
  const QPoint drop(screen.width() - 90, before->centre().y() + 40);
  ASSERT_TRUE(desktop->drag(before->centre(), drop, 800)) << context();
  ASSERT_TRUE(waitUntil(
      [&] {
        const auto moved = tree->find(atspi_role::button, QStringLiteral("Globex pilot"));
        return moved && moved->centre().x() > before->centre().x() + 200;
      },
      kPatienceMs))
      << "the dropped card did not move to the next column\n"
      << context();
  desktop->saveScreenshot(QStringLiteral("crm-6-moved"));
  QTest::qWait(500);
  EXPECT_EQ(crmRequests(), requests) << "the drop reached the CRM service\n" << context();
}

}  // namespace
