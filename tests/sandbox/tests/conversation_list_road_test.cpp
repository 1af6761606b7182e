// The conversation list in the real program, found as assistive technology finds it: after
// sign-in, the shell's chat section lists A's seeded conversations with their unread counts; a
// click opens one beside the list; a message typed and sent there is stored by the chat service
// and becomes the row's preview.
#include "sandbox/road_fixture.h"
#include "sandbox/sign_in_road.h"
#include "support/centrifugo_server.h"
#include "support/fake_agents_service.h"
#include "support/fake_chat_service.h"

#include <iostream>

namespace {

const QString kListItem = QStringLiteral("list item");
const QString kPageTab = QStringLiteral("page tab");
const QString kSentText = QStringLiteral("Mock-ups look good, shipping Friday");

class ConversationListRoadTest : public RoadFixture {};

TEST_F(ConversationListRoadTest, TheListShowsUnreadBadgesAndASentMessageBecomesThePreview) {
  ASSERT_NO_FATAL_FAILURE(startProgram());
  const QString failed =
      sign_in_road::signIn(*desktop, QLatin1String(Sandbox::kMemberA.email),
                           QLatin1String(Sandbox::kPasswordA), QStringLiteral("list-1-"));
  ASSERT_TRUE(failed.isEmpty()) << failed.toStdString() << "\n" << context();

  // The rail's chat section.
  const auto chatTab = tree->waitFor(kPageTab, QStringLiteral("Chat"), kPatienceMs);
  ASSERT_TRUE(chatTab) << context();
  ASSERT_TRUE(desktop->click(chatTab->centre()));

  // The seeded conversations with their unread counts: the direct chat 2, design review 1, the
  // launch plan none.
  const auto direct = tree->waitFor(kListItem, QStringLiteral("Bogdan Barbu, 2"), kPatienceMs);
  ASSERT_TRUE(direct) << context();
  const auto design = tree->waitFor(kListItem, QStringLiteral("Design review, 1"), kPatienceMs);
  ASSERT_TRUE(design) << context();
  ASSERT_TRUE(tree->waitFor(kListItem, QStringLiteral("Launch plan"), kPatienceMs)) << context();
  // The list read the member's status and meeting-notes mode as it started; every service
  // answered what the program asked.
  ASSERT_TRUE(waitUntil(
      [&] {
        const QString output = desktop->output();
        return output.contains(QLatin1String("api/me/status/\n")) &&
               output.contains(QLatin1String("api/me/preferences/\n")) &&
               output.count(QLatin1String("api/me/status/\n")) >= 2;
      },
      kPatienceMs))
      << context();
  EXPECT_EQ(failedRequestLines(desktop->output()), QStringList()) << context();
  const auto all = tree->waitFor(kPageTab, QStringLiteral("All"), kPatienceMs);
  ASSERT_TRUE(all) << context();
  EXPECT_EQ(tree->description(*all), QStringLiteral("2")) << "two conversations are unread";
  desktop->saveScreenshot(QStringLiteral("list-2-conversations"));

  // Opening design review: its messages show beside the list and it is read.
  ASSERT_TRUE(desktop->click(design->centre()));
  ASSERT_TRUE(waitUntil(
      [&] {
        return sandbox->hasServed(QStringLiteral("chat"), QStringLiteral("GET"),
                                  QStringLiteral("/api/conversations/conv-design/messages/"));
      },
      kPatienceMs))
      << context();
  ASSERT_TRUE(tree->waitFor(kListItem, QStringLiteral("Design review"), kPatienceMs))
      << "the opened conversation's badge goes\n"
      << context();
  desktop->saveScreenshot(QStringLiteral("list-3-opened"));

  // The service announces the member's own message on the chat's channel; the open view hands it
  // to the list. Sent before the view holds the channel, the announcement would reach nobody.
  ASSERT_TRUE(followsConversation(Sandbox::kGroupConversation)) << context();

  // Typing into the composer and sending.
  ASSERT_TRUE(sendFromComposer(kSentText)) << context();
  ASSERT_TRUE(waitUntil(
      [&] {
        return sandbox->hasServed(QStringLiteral("chat"), QStringLiteral("POST"),
                                  QStringLiteral("/api/conversations/conv-design/messages/"));
      },
      kPatienceMs))
      << context();
  EXPECT_TRUE(waitUntil(
      [&] {
        const auto row = tree->find(kListItem, QStringLiteral("Design review"));
        return row && tree->description(*row).contains(kSentText);
      },
      kPatienceMs))
      << "the sent message becomes the row's preview\n"
      << context();
  EXPECT_TRUE(chatStored(Sandbox::kGroupConversation, kSentText)) << context();
  desktop->saveScreenshot(QStringLiteral("list-4-sent"));
}

// The realtime address refuses connections while every HTTP service answers (a network that
// blocks WebSockets): the list shows, and a pressed conversation opens with its messages, while
// the program's realtime client is still not connected. Once the server accepts, what B posts
// shows once. The times from the press to the page's request and to its rows are logged.
TEST_F(ConversationListRoadTest, WithTheRealtimeAddressRefusingAConversationOpensWithItsMessages) {
  sandbox->realtime().stopListening();
  ASSERT_NO_FATAL_FAILURE(openChatAsA(QStringLiteral("refused-1-")));
  const auto design = tree->waitFor(kListItem, QStringLiteral("Design review, 1"), kPatienceMs);
  ASSERT_TRUE(design) << context();
  const QString pagePath = QStringLiteral("/api/conversations/conv-design/messages/");
  QDateTime asked;
  const QMetaObject::Connection served =
      QObject::connect(sandbox.get(), &Sandbox::requestServed, [&](const QString& line) {
        if (asked.isNull() && line == QStringLiteral("chat GET ") + pagePath)
          asked = QDateTime::currentDateTimeUtc();
      });
  const QDateTime pressed = QDateTime::currentDateTimeUtc();
  ASSERT_TRUE(desktop->click(design->centre()));
  ASSERT_TRUE(tree->waitFor(kListItem, QStringLiteral("Feedback by Friday?"), kPatienceMs))
      << context();
  const QDateTime shown = QDateTime::currentDateTimeUtc();
  QObject::disconnect(served);
  ASSERT_FALSE(asked.isNull()) << context();
  EXPECT_EQ(sandbox->realtime().connectionCount(), 0)
      << "the page came while the realtime address still refused\n"
      << context();
  std::cout << "realtime refused: pressed " << pressed.toString(Qt::ISODateWithMs).toStdString()
            << ", page asked " << asked.toString(Qt::ISODateWithMs).toStdString() << " (+"
            << pressed.msecsTo(asked) << " ms), rows seen "
            << shown.toString(Qt::ISODateWithMs).toStdString() << " (+" << pressed.msecsTo(shown)
            << " ms)" << std::endl;
  desktop->saveScreenshot(QStringLiteral("refused-2-opened"));

  ASSERT_TRUE(sandbox->realtime().resumeListening());
  ASSERT_TRUE(followsConversation(Sandbox::kGroupConversation)) << context();
  const QString live = QStringLiteral("Back online, the mock-ups are final.");
  ASSERT_TRUE(sandbox->postAsB(QLatin1String(Sandbox::kGroupConversation), live).has_value());
  ASSERT_TRUE(tree->waitFor(kListItem, live, kPatienceMs)) << context();
  EXPECT_EQ(tree->findAll(kListItem, live).size(), 1u) << context();
  desktop->saveScreenshot(QStringLiteral("refused-3-live"));
}

}  // namespace

namespace {

class ConversationComponentsRoadTest : public RoadFixture {
protected:
  void openChatSection(const QString& shotPrefix) {
    ASSERT_NO_FATAL_FAILURE(startProgram());
    const QString failed = sign_in_road::signIn(*desktop, QLatin1String(Sandbox::kMemberA.email),
                                                QLatin1String(Sandbox::kPasswordA), shotPrefix);
    ASSERT_TRUE(failed.isEmpty()) << failed.toStdString() << "\n" << context();
    ASSERT_TRUE(press(kPageTab, QStringLiteral("Chat"))) << context();
  }
};

TEST_F(ConversationComponentsRoadTest, AChannelPostWithASubjectGoesOutFromTheNewPostBox) {
  ASSERT_NO_FATAL_FAILURE(openChatSection(QStringLiteral("post-1-")));
  ASSERT_TRUE(press(kListItem, QStringLiteral("Northwind news"))) << context();
  const QString chatPath = QStringLiteral("/api/conversations/") +
                           QLatin1String(Sandbox::kChannelConversation) +
                           QStringLiteral("/messages/");
  ASSERT_TRUE(waitUntil(
      [&] { return sandbox->hasServed(QStringLiteral("chat"), QStringLiteral("GET"), chatPath); },
      kPatienceMs))
      << context();

  // A channel's foot is the new-post bar, which opens into the post box.
  ASSERT_TRUE(press(atspi_role::button, QStringLiteral("New post"))) << context();
  ASSERT_TRUE(press(atspi_role::textField, QStringLiteral("Add a subject"))) << context();
  ASSERT_TRUE(desktop->type(QStringLiteral("Office hours")));
  ASSERT_TRUE(press(atspi_role::textField, QStringLiteral("Write a post in Northwind news…")))
      << context();
  ASSERT_TRUE(desktop->type(QStringLiteral("We open at nine from Monday.")));
  desktop->saveScreenshot(QStringLiteral("post-2-box"));
  ASSERT_TRUE(press(atspi_role::button, QStringLiteral("Post"))) << context();

  std::optional<Json> posted;
  ASSERT_TRUE(waitUntil(
      [&] {
        for (const auto& r : sandbox->chat().requestsTo(QStringLiteral("POST"), chatPath))
          posted = r.json();
        return posted.has_value();
      },
      kPatienceMs))
      << context();
  EXPECT_EQ(posted->value("subject", std::string()), "Office hours");
  EXPECT_EQ(posted->value("body", std::string()), "We open at nine from Monday.");
  // The box folds back into the bar.
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("New post"), kPatienceMs))
      << context();
  desktop->saveScreenshot(QStringLiteral("post-3-posted"));
}

TEST_F(ConversationComponentsRoadTest, TheMoreMenuStartsAnAgentChatThroughTheAgentPicker) {
  ASSERT_NO_FATAL_FAILURE(openChatSection(QStringLiteral("picker-1-")));
  ASSERT_TRUE(press(atspi_role::button, QStringLiteral("More"))) << context();
  // The desktop popup: resting the pointer on new conversation opens its submenu of kinds (a
  // click there would toggle it shut again).
  const auto create =
      tree->waitFor(QStringLiteral("menu item"), QStringLiteral("New conversation"), kPatienceMs);
  ASSERT_TRUE(create) << context();
  ASSERT_TRUE(desktop->hover(create->centre()));
  ASSERT_TRUE(tree->waitFor(QStringLiteral("menu item"), QStringLiteral("Group chat"), kPatienceMs))
      << context();
  desktop->saveScreenshot(QStringLiteral("picker-2-menu"));
  ASSERT_TRUE(press(QStringLiteral("menu item"), QStringLiteral("Chat with an AI agent")))
      << context();

  // The picker lists the workspace's agents; choosing Scout starts a chat with it.
  ASSERT_TRUE(
      tree->waitFor(QStringLiteral("heading"), QStringLiteral("Choose an agent"), kPatienceMs))
      << context();
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Scout"), kPatienceMs)) << context();
  desktop->saveScreenshot(QStringLiteral("picker-3-sheet"));
  ASSERT_TRUE(press(atspi_role::button, QStringLiteral("Scout"))) << context();
  // The choice closes the picker and opens a fresh chat with Scout in the shell's chat pane.
  ASSERT_TRUE(waitUntil(
      [&] { return !tree->find(QStringLiteral("heading"), QStringLiteral("Choose an agent")); },
      kPatienceMs))
      << context();
  ASSERT_TRUE(waitUntil([&] { return tree->dump().contains(QStringLiteral("Chat with Scout")); },
                        kPatienceMs))
      << "the new agent chat introduces its agent\n"
      << context();
  desktop->saveScreenshot(QStringLiteral("picker-4-agent-chat"));

  // Its title shows the agent beside the chat.
  ASSERT_TRUE(press(atspi_role::button, QStringLiteral("Profile"))) << context();
  ASSERT_TRUE(
      tree->waitFor(QStringLiteral("panel"), QStringLiteral("About the agent"), kPatienceMs))
      << context();
  desktop->saveScreenshot(QStringLiteral("picker-5-agent-panel"));

  // What the member writes there goes to Scout.
  ASSERT_TRUE(sendFromComposer(QStringLiteral("Plan my week"))) << context();
  auto& agents = sandbox->agents();
  ASSERT_TRUE(waitUntil([&] { return agents.startBodies.size() == 1; }, kPatienceMs)) << context();
  EXPECT_EQ(agents.startBodies.first().value("message", std::string()), "Plan my week");
}

TEST_F(ConversationComponentsRoadTest, AGroupsChatMenuOpensTheNewMeetingSheetForThatGroup) {
  ASSERT_NO_FATAL_FAILURE(openChatSection(QStringLiteral("schedule-1-")));
  ASSERT_TRUE(press(kListItem, QStringLiteral("Design review, 1"))) << context();
  ASSERT_TRUE(tree->waitFor(kListItem, QStringLiteral("Design review"), kPatienceMs)) << context();
  ASSERT_TRUE(openChatMenu()) << context();
  desktop->saveScreenshot(QStringLiteral("schedule-2-chat-menu"));
  ASSERT_TRUE(press(QStringLiteral("menu item"), QStringLiteral("Schedule meeting"))) << context();
  ASSERT_TRUE(tree->waitFor(atspi_role::dialog, QStringLiteral("New meeting"), kPatienceMs))
      << context();
  const auto title =
      tree->waitFor(atspi_role::textField, QStringLiteral("Meeting title"), kPatienceMs);
  ASSERT_TRUE(title) << context();
  EXPECT_EQ(tree->text(*title), QStringLiteral("Design review")) << context();
  desktop->saveScreenshot(QStringLiteral("schedule-3-new-meeting"));
}

}  // namespace
