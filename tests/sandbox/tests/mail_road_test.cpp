// Mail as a member reaches it, end to end: signed in, the desktop shell's Apps section shows the
// launcher, whose Mail tile opens the mail page on member A's mailbox on the real JMAP server;
// the Inbox lists the seed mail and a conversation opens in the reader.
#include "sandbox/road_fixture.h"
#include "sandbox/sign_in_road.h"

#include <QTest>

namespace {

class MailRoadTest : public RoadFixture {
protected:
  bool clickOn(const QString& role, const QString& name) {
    const auto control = tree->waitFor(role, name, kPatienceMs);
    return control && desktop->click(control->centre());
  }
};

TEST_F(MailRoadTest, TheLauncherOpensMailOnTheMembersMailbox) {
  const QString mailOff = sandbox->startMail();
  ASSERT_TRUE(mailOff.isEmpty()) << mailOff.toStdString();
  ASSERT_NO_FATAL_FAILURE(startProgram());
  const QString failed =
      sign_in_road::signIn(*desktop, QLatin1String(Sandbox::kMemberA.email),
                           QLatin1String(Sandbox::kPasswordA), QStringLiteral("mail-1-"));
  ASSERT_TRUE(failed.isEmpty()) << failed.toStdString() << "\n" << context();

  // The shell's Apps section holds the launcher; its Mail tile opens the mail page.
  const QString tab = QStringLiteral("page tab");
  ASSERT_TRUE(tree->waitFor(tab, QStringLiteral("Apps"), kPatienceMs)) << context();
  ASSERT_TRUE(clickOn(tab, QStringLiteral("Apps"))) << context();
  // The member's applications arrive a moment later and move the tiles; the Mail tile is clicked
  // once they are in place.
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Relationships"), kPatienceMs))
      << context();
  QTest::qWait(500);
  ASSERT_TRUE(clickOn(atspi_role::button, QStringLiteral("Mail"))) << context();
  desktop->saveScreenshot(QStringLiteral("mail-2-launcher"));

  // The mail page on A's mailbox: the Compose button, the folders and the seed mail.
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Compose"), kPatienceMs))
      << "the Mail tile opened no mail page\n"
      << context();
  const auto carol =
      tree->waitFor(QStringLiteral("list item"), QStringLiteral("Carol"), kPatienceMs);
  ASSERT_TRUE(carol) << "the Inbox never listed the seed mail\n" << context();
  // The mailbox was reached with a token the core service handed out for it.
  EXPECT_TRUE(sandbox->hasServed(QStringLiteral("core"), QStringLiteral("POST"),
                                 QStringLiteral("/mail/token/")))
      << context();
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Archive"), kPatienceMs))
      << context();
  desktop->saveScreenshot(QStringLiteral("mail-3-inbox"));

  // Opening the message shows it in the reader with its answer buttons.
  ASSERT_TRUE(desktop->click(carol->centre()));
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Reply"), kPatienceMs))
      << "the conversation did not open\n"
      << context();
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Forward"), kPatienceMs))
      << context();
  desktop->saveScreenshot(QStringLiteral("mail-4-reader"));
}

}  // namespace
