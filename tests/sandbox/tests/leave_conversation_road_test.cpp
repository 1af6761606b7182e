// Leaving a conversation closes what the member opened for it and nothing more. From the main
// window (the desktop shell, 1280 px): the chat's profile, its settings and the question "Leave
// this group?" answered "Leave"; the service no longer counts the member, the group leaves the
// list, and the shell stays with its chat section. From a chat window narrowed to 620 px (its phone
// layout): the chat's page "About chat", its settings and "Leave this channel?"; the window closes
// and the main window keeps its page, without the channel in the list.
#include "sandbox/road_fixture.h"
#include "sandbox/sign_in_road.h"

namespace leave_conversation_road {
namespace {

using atspi_role::button;
using atspi_role::frame;
using atspi_role::label;
using atspi_role::listItem;
using atspi_role::menuItem;
using atspi_role::pageTab;
using atspi_role::panel;
const QString kChannel = QStringLiteral("Northwind news");
const QString kGroup = QStringLiteral("Launch plan");

QString en(const char* key) { return sign_in_road::translated(QStringLiteral("en"), key); }

class LeaveConversationRoadTest : public RoadFixture {
protected:
  LeaveConversationRoadTest() { windowSize = QSize(1280, 820); }
  bool isMember(const char* conversation) const {
    for (const Json& item : sandbox->chat().members.value(QLatin1String(conversation)))
      if (item["user"].value("sso_id", std::string()) == Sandbox::kMemberA.ssoId) return true;
    return false;
  }
  // The lowest shown element of that role and name inside `area`.
  std::optional<AccessibleTree::Element> within(const QRect& area, const QString& role,
                                                const QString& name) {
    std::optional<AccessibleTree::Element> lowest;
    for (const auto& e : tree->findAll(role, name))
      if (area.contains(e.centre()) && (!lowest || e.centre().y() > lowest->centre().y()))
        lowest = e;
    return lowest;
  }
  bool pressWithin(const QRect& area, const QString& role, const QString& name) {
    std::optional<AccessibleTree::Element> found;
    return waitUntil([&] { return (found = within(area, role, name)).has_value(); }, kPatienceMs) &&
           desktop->click(found->centre());
  }
  // The main window shows the desktop shell's chat section: its rail and its list's tabs.
  bool mainWindowKeepsItsPage() {
    return tree->waitFor(pageTab, QStringLiteral("Chat"), kPatienceMs) &&
           tree->waitFor(pageTab, QStringLiteral("Chats"), kPatienceMs);
  }
  // The main window's pane no longer shows the conversation left (its page, named after it, with
  // its composer) and asks for a pick, as with nothing chosen.
  bool mainPaneLeft(const QString& conversation) {
    return waitUntil([&] { return !tree->find(panel, conversation); }, kPatienceMs) &&
           tree->waitFor(label, en("desktop_pick_conversation"), kPatienceMs);
  }
};

TEST_F(LeaveConversationRoadTest, LeavingFromTheMainWindowAndFromANarrowChatWindow) {
  ASSERT_NO_FATAL_FAILURE(openChatAsA(QStringLiteral("leave-sign-in-")));
  ASSERT_TRUE(desktop->moveWindow(QStringLiteral("Tarvo"), QPoint(0, 0))) << context();

  // ---- From the main window: the group's profile, its settings, the question.
  ASSERT_TRUE(press(listItem, kGroup)) << context();
  ASSERT_TRUE(openChatMenu()) << context();
  ASSERT_TRUE(press(menuItem, QStringLiteral("Profile"))) << context();
  ASSERT_TRUE(press(button, en("chat_settings"))) << context();
  ASSERT_TRUE(press(button, en("leave_group"))) << context();
  ASSERT_TRUE(tree->waitFor(button, en("leave_action"), kPatienceMs)) << context();
  desktop->saveScreenshot(QStringLiteral("leave-1-main-question"));
  ASSERT_TRUE(press(button, en("leave_action"))) << context();
  ASSERT_TRUE(waitUntil([&] { return !isMember(Sandbox::kReadConversation); }, kPatienceMs))
      << "the service still counts the member\n"
      << context();
  ASSERT_TRUE(waitUntil([&] { return !tree->find(listItem, kGroup); }, kPatienceMs))
      << "the group stayed in the list\n"
      << context();
  EXPECT_TRUE(waitUntil([&] { return !tree->find(button, en("leave_action")); }, kPatienceMs))
      << "the question stayed\n"
      << context();
  EXPECT_TRUE(waitUntil([&] { return !tree->find(button, en("leave_group")); }, kPatienceMs))
      << "the settings stayed\n"
      << context();
  ASSERT_TRUE(mainWindowKeepsItsPage()) << context();
  EXPECT_TRUE(mainPaneLeft(kGroup)) << "the pane still shows the group\n" << context();
  desktop->saveScreenshot(QStringLiteral("leave-2-main-left"));

  // ---- From the channel's own window, narrowed to its phone layout.
  ASSERT_TRUE(press(listItem, kChannel)) << context();
  ASSERT_TRUE(openChatMenu()) << context();
  ASSERT_TRUE(press(menuItem, en("open_in_new_window"))) << context();
  ASSERT_TRUE(tree->waitFor(frame, kChannel, kPatienceMs)) << "no chat window opened\n"
                                                           << context();
  ASSERT_TRUE(desktop->resizeWindow(kChannel, {620, 700}));
  ASSERT_TRUE(desktop->moveWindow(kChannel, {660, 40}));
  QRect window;
  ASSERT_TRUE(waitUntil(
      [&] {
        window = desktop->windowGeometry(kChannel);
        return window.width() == 620 && window.x() == 660;
      },
      kPatienceMs))
      << context();
  ASSERT_TRUE(pressWithin(window, button, en("about_chat"))) << context();
  ASSERT_TRUE(pressWithin(window, button, en("chat_settings"))) << context();
  ASSERT_TRUE(pressWithin(window, button, en("leave_channel"))) << context();
  ASSERT_TRUE(waitUntil([&] { return within(window, button, en("leave_action")).has_value(); },
                        kPatienceMs))
      << context();
  desktop->saveScreenshot(QStringLiteral("leave-3-window-question"));
  ASSERT_TRUE(pressWithin(window, button, en("leave_action"))) << context();
  ASSERT_TRUE(waitUntil([&] { return !isMember(Sandbox::kChannelConversation); }, kPatienceMs))
      << "the service still counts the member\n"
      << context();
  ASSERT_TRUE(waitUntil([&] { return !tree->find(frame, kChannel); }, kPatienceMs))
      << "the chat window stayed\n"
      << context();
  ASSERT_TRUE(waitUntil([&] { return !tree->find(listItem, kChannel); }, kPatienceMs))
      << "the channel stayed in the list\n"
      << context();
  EXPECT_TRUE(mainWindowKeepsItsPage()) << "the main window lost its page\n" << context();
  EXPECT_TRUE(mainPaneLeft(kChannel)) << "the pane still shows the channel\n" << context();
  desktop->saveScreenshot(QStringLiteral("leave-4-window-left"));
}

}  // namespace
}  // namespace leave_conversation_road
