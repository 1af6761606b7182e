// The today panel beside the launcher, as a member reaches it: signed in, the rail's Apps section
// shows the unread conversations the chat service seeded, newest first, and the member's tasks
// block from the sign-in on; a click on one conversation switches to the chat section with it open.
#include "sandbox/road_fixture.h"
#include "sandbox/sign_in_road.h"
#include "support/fake_chat_service.h"

namespace {

class TodayRoadTest : public RoadFixture {};

TEST_F(TodayRoadTest, TheAppsSectionListsUnreadChatsAndOneOpensInTheChatSection) {
  ASSERT_NO_FATAL_FAILURE(startProgram());
  const QString failed =
      sign_in_road::signIn(*desktop, QLatin1String(Sandbox::kMemberA.email),
                           QLatin1String(Sandbox::kPasswordA), QStringLiteral("today-1-"));
  ASSERT_TRUE(failed.isEmpty()) << failed.toStdString() << "\n" << context();

  const auto apps = tree->waitFor(QStringLiteral("page tab"), QStringLiteral("Apps"), kPatienceMs);
  ASSERT_TRUE(apps) << context();
  ASSERT_TRUE(desktop->click(apps->centre()));

  // The two seeded unread conversations; the read one is not listed.
  const auto design =
      tree->waitFor(atspi_role::button, QStringLiteral("Design review"), kPatienceMs);
  ASSERT_TRUE(design) << "the today panel lists no unread chats\n" << context();
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Bogdan Barbu"), kPatienceMs))
      << context();
  EXPECT_FALSE(tree->find(atspi_role::button, QStringLiteral("Launch plan"))) << context();
  // The tasks block is there from the sign-in on, before the Tasks section was ever opened: the
  // shell read the member's tasks summary itself.
  ASSERT_TRUE(tree->waitFor(QStringLiteral("heading"), QStringLiteral("My tasks"), kPatienceMs))
      << "the today panel has no tasks block\n"
      << context();
  EXPECT_TRUE(tree->find(QStringLiteral("label"), QStringLiteral("0 due"))) << context();
  EXPECT_TRUE(sandbox->hasServed(QStringLiteral("tasks"), QStringLiteral("GET"),
                                 QStringLiteral("/tasks/my-tasks/summary/")))
      << context();
  EXPECT_FALSE(tree->find(atspi_role::button, QStringLiteral("Website launch")))
      << "the Tasks section was built\n"
      << context();
  desktop->saveScreenshot(QStringLiteral("today-2-panel"));

  // A row opens its conversation in the chat section.
  ASSERT_TRUE(desktop->click(design->centre()));
  ASSERT_TRUE(waitUntil(
      [&] {
        return sandbox->hasServed(QStringLiteral("chat"), QStringLiteral("GET"),
                                  QStringLiteral("/api/conversations/conv-design/messages/"));
      },
      kPatienceMs))
      << "the conversation never opened\n"
      << context();
  EXPECT_TRUE(waitUntil(
      [&] {
        const auto chat = tree->find(QStringLiteral("page tab"), QStringLiteral("Chat"));
        return chat && chat->has(AccessibleTree::Selected);
      },
      kPatienceMs))
      << "the chat section is not the one shown\n"
      << context();
  desktop->saveScreenshot(QStringLiteral("today-3-opened"));
}

}  // namespace
