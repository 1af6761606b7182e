// A poll in the real program: the member opens the group conversation, creates a poll from the
// composer's attach menu (question, two options), publishes it, votes on it, and sees another
// member's vote arrive live.
#include "sandbox/road_fixture.h"
#include "sandbox/sign_in_road.h"
#include "support/centrifugo_server.h"
#include "support/fake_chat_service.h"

namespace {

const QString kPollLabel = QStringLiteral("label");

class PollRoadTest : public RoadFixture {
protected:
  bool served(const QString& method, const QString& path) const {
    return sandbox->hasServed(QStringLiteral("chat"), method, path);
  }
};

TEST_F(PollRoadTest, AMemberCreatesAPollVotesAndSeesAnotherVoteArrive) {
  ASSERT_NO_FATAL_FAILURE(startProgram());
  const QString failed =
      sign_in_road::signIn(*desktop, QLatin1String(Sandbox::kMemberA.email),
                           QLatin1String(Sandbox::kPasswordA), QStringLiteral("poll-1-"));
  ASSERT_TRUE(failed.isEmpty()) << failed.toStdString() << "\n" << context();

  ASSERT_TRUE(press(QStringLiteral("page tab"), QStringLiteral("Chat"))) << context();
  ASSERT_TRUE(press(QStringLiteral("list item"), QStringLiteral("Design review, 1"))) << context();
  const QString conversation = QLatin1String(Sandbox::kGroupConversation);
  const QString chatPath =
      QStringLiteral("/api/conversations/") + conversation + QStringLiteral("/messages/");
  ASSERT_TRUE(waitUntil([&] { return served(QStringLiteral("GET"), chatPath); }, kPatienceMs))
      << context();
  ASSERT_TRUE(sandbox->realtime().waitFor(
      [&] {
        return !sandbox->realtime().subscribers(QStringLiteral("chat:") + conversation).isEmpty();
      },
      kPatienceMs))
      << context();

  // The attach menu's poll entry opens the create-poll sheet.
  ASSERT_TRUE(press(atspi_role::button, QStringLiteral("Attach"))) << context();
  ASSERT_TRUE(press(QStringLiteral("menu item"), QStringLiteral("Poll"))) << context();
  ASSERT_TRUE(press(atspi_role::textField, QStringLiteral("Ask a question"))) << context();
  ASSERT_TRUE(desktop->type(QStringLiteral("Where do we eat?")));
  ASSERT_TRUE(press(atspi_role::textField, QStringLiteral("Option 1"))) << context();
  ASSERT_TRUE(desktop->type(QStringLiteral(" Pizza ")));
  ASSERT_TRUE(press(atspi_role::textField, QStringLiteral("Option 2"))) << context();
  ASSERT_TRUE(desktop->type(QStringLiteral("Sushi")));
  desktop->saveScreenshot(QStringLiteral("poll-2-sheet"));
  ASSERT_TRUE(press(atspi_role::button, QStringLiteral("Publish"))) << context();

  // Posted as a poll with the trimmed options; the card takes its place in the conversation.
  auto& chat = sandbox->chat();
  std::optional<Json> posted;
  ASSERT_TRUE(waitUntil(
      [&] {
        for (const auto& r : chat.requestsTo(QStringLiteral("POST"), chatPath))
          if (r.json().value("kind", std::string()) == "poll") posted = r.json();
        return posted.has_value();
      },
      kPatienceMs))
      << context();
  EXPECT_EQ((*posted)["poll"]["options"], Json::parse(R"([{"text":"Pizza"},{"text":"Sushi"}])"));
  EXPECT_FALSE((*posted)["poll"].contains("closes_at"));
  ASSERT_TRUE(
      tree->waitFor(QStringLiteral("panel"), QStringLiteral("Where do we eat?"), kPatienceMs))
      << context();
  desktop->saveScreenshot(QStringLiteral("poll-3-card"));

  // The member votes for Sushi; member B then votes for Pizza and it shows at once.
  ASSERT_TRUE(press(atspi_role::button, QStringLiteral("Sushi"))) << context();
  QString pollId;
  for (const Json& message : chat.messages.value(conversation))
    if (message.value("kind", std::string()) == "poll")
      pollId = fromStd(message["id"].get<std::string>());
  ASSERT_FALSE(pollId.isEmpty());
  const QString votePath =
      QStringLiteral("/api/messages/") + pollId + QStringLiteral("/poll/vote/");
  ASSERT_TRUE(waitUntil([&] { return served(QStringLiteral("PUT"), votePath); }, kPatienceMs))
      << context();
  ASSERT_TRUE(tree->waitFor(kPollLabel, QStringLiteral("1 person voted"), kPatienceMs))
      << context();
  chat.voteAs(Json{{"sso_id", Sandbox::kMemberB.ssoId}, {"display_name", "Bogdan Barbu"}}, pollId,
              {1});
  ASSERT_TRUE(tree->waitFor(kPollLabel, QStringLiteral("2 people voted"), kPatienceMs))
      << context();
  desktop->saveScreenshot(QStringLiteral("poll-4-voted"));
}

}  // namespace
