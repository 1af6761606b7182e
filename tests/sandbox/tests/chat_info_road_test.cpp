// Chat info in the real program, found as assistive technology finds it: after sign-in the member
// opens the design review, shows its profile beside the conversation from the header, mutes it
// for an hour and renames it in place; the chat service receives both.
#include "sandbox/road_fixture.h"
#include "sandbox/sign_in_road.h"
#include "support/fake_chat_service.h"

namespace {

const QString kInfoListItem = QStringLiteral("list item");
const QString kInfoPageTab = QStringLiteral("page tab");

class ChatInfoRoadTest : public RoadFixture {
protected:
  bool served(const QString& method, const QString& path) {
    return waitUntil([&] { return sandbox->hasServed(QStringLiteral("chat"), method, path); },
                     kPatienceMs);
  }
  bool clickButton(const QString& name) {
    const auto button = tree->waitFor(atspi_role::button, name, kPatienceMs);
    return button && desktop->click(button->centre());
  }
};

TEST_F(ChatInfoRoadTest, AMemberMutesAGroupForAnHourAndRenamesItFromItsProfile) {
  ASSERT_NO_FATAL_FAILURE(startProgram());
  const QString failed =
      sign_in_road::signIn(*desktop, QLatin1String(Sandbox::kMemberA.email),
                           QLatin1String(Sandbox::kPasswordA), QStringLiteral("info-1-"));
  ASSERT_TRUE(failed.isEmpty()) << failed.toStdString() << "\n" << context();

  const auto chatTab = tree->waitFor(kInfoPageTab, QStringLiteral("Chat"), kPatienceMs);
  ASSERT_TRUE(chatTab) << context();
  ASSERT_TRUE(desktop->click(chatTab->centre()));
  const auto design = tree->waitFor(kInfoListItem, QStringLiteral("Design review, 1"), kPatienceMs);
  ASSERT_TRUE(design) << context();
  ASSERT_TRUE(desktop->click(design->centre()));

  // The header's title block shows the profile beside the conversation, with its shared media.
  ASSERT_TRUE(clickButton(QStringLiteral("Profile"))) << context();
  const QString conversation = QStringLiteral("/api/conversations/conv-design/");
  ASSERT_TRUE(served(QStringLiteral("GET"), conversation + QStringLiteral("shared/"))) << context();
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("mock-up-0.png"), kPatienceMs))
      << context();
  desktop->saveScreenshot(QStringLiteral("info-2-profile"));

  // Muting for one hour.
  ASSERT_TRUE(clickButton(QStringLiteral("Mute"))) << context();
  ASSERT_TRUE(clickButton(QStringLiteral("For 1 hour"))) << context();
  ASSERT_TRUE(served(QStringLiteral("PUT"), conversation + QStringLiteral("mute/"))) << context();
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Unmute"), kPatienceMs))
      << context();

  // Renaming in place: the pen, the new name, Enter.
  ASSERT_TRUE(clickButton(QStringLiteral("Change group name"))) << context();
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Save"), kPatienceMs)) << context();
  ASSERT_TRUE(desktop->key(QStringLiteral("ctrl+a")));
  ASSERT_TRUE(desktop->type(QStringLiteral("Design crit")));
  ASSERT_TRUE(desktop->key(QStringLiteral("Return")));
  ASSERT_TRUE(served(QStringLiteral("PATCH"), conversation)) << context();
  bool renamed = false;
  bool muted = false;
  for (const Json& c : sandbox->chat().conversations)
    if (c.value("id", std::string()) == Sandbox::kGroupConversation) {
      renamed = c.value("name", std::string()) == "Design crit";
      muted = c.value("my_muted", false) && c.contains("my_muted_until") &&
              c["my_muted_until"].is_string();
    }
  EXPECT_TRUE(renamed) << context();
  EXPECT_TRUE(muted) << "muted with an end\n" << context();
  desktop->saveScreenshot(QStringLiteral("info-3-renamed"));
}

}  // namespace
