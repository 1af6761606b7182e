// The open conversation's own controls in the real program: a call started from the header's
// call buttons, a reply's quote that jumps back to the quoted message, paging back through older
// messages until it is loaded, and another member's voice message that shows its length before
// it is played.
#include "sandbox/road_fixture.h"
#include "support/fake_chat_service.h"

namespace {

class ConversationHeaderRoadTest : public RoadFixture {};

TEST_F(ConversationHeaderRoadTest, AVideoCallStartsFromTheConversationHeader) {
  ASSERT_NO_FATAL_FAILURE(openChatAsA(QStringLiteral("header-call-1-")));
  ASSERT_TRUE(press(QStringLiteral("list item"), QStringLiteral("Bogdan Barbu, 2"))) << context();
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Call"), kPatienceMs)) << context();
  desktop->saveScreenshot(QStringLiteral("header-call-2-buttons"));
  ASSERT_TRUE(press(atspi_role::button, QStringLiteral("Video call"))) << context();
  ASSERT_TRUE(sandbox->waitForServed(QStringLiteral("chat"), QStringLiteral("POST"),
                                     QStringLiteral("/api/conversations/") +
                                         QLatin1String(Sandbox::kDirectConversation) +
                                         QStringLiteral("/calls/"),
                                     kPatienceMs))
      << context();
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Hang up"), kPatienceMs))
      << "the call window opens for the started call\n"
      << context();
  desktop->saveScreenshot(QStringLiteral("header-call-3-window"));
  ASSERT_TRUE(press(atspi_role::button, QStringLiteral("Hang up"))) << context();
}

TEST_F(ConversationHeaderRoadTest, ATappedQuoteJumpsBackToAnOlderMessage) {
  // The launch plan's history: its first message, seventy more, and B's reply to the first, so
  // the quoted message lies two pages back.
  const QString id = QLatin1String(Sandbox::kReadConversation);
  auto& chat = sandbox->chat();
  const Json first = chat.messages.value(id).first();
  const Json& sender = first["sender"];
  for (int i = 1; i <= 70; ++i)
    chat.addMessage(id, Json{{"sender", sender},
                             {"kind", "text"},
                             {"body", toStd(QStringLiteral("Checklist item %1 done").arg(i))},
                             {"created_at", first["created_at"]}});
  const Json reply = chat.addMessage(id, Json{{"sender", sender},
                                              {"kind", "text"},
                                              {"body", "Is this still the plan?"},
                                              {"created_at", first["created_at"]},
                                              {"reply_to", Json{{"id", first["id"]},
                                                                {"seq", first["seq"]},
                                                                {"sender", sender},
                                                                {"kind", "text"},
                                                                {"body", first["body"]}}}});
  for (Json& c : chat.conversations)
    if (c.value("id", std::string()) == Sandbox::kReadConversation) {
      c["last_seq"] = reply["seq"];
      c["last_message"] = reply;
      c["my_last_read_seq"] = reply["seq"];
    }
  const QString quoted = fromStd(first.value("body", std::string()));

  ASSERT_NO_FATAL_FAILURE(openChatAsA(QStringLiteral("quote-1-")));
  ASSERT_TRUE(press(QStringLiteral("list item"), QStringLiteral("Launch plan"))) << context();
  const auto quote = tree->waitFor(atspi_role::button, quoted, kPatienceMs);
  ASSERT_TRUE(quote) << context();
  const QString kNeighbour = QStringLiteral("Checklist item 1 done");
  EXPECT_FALSE(tree->dump().contains(kNeighbour)) << "two pages back, not loaded yet\n"
                                                  << context();
  desktop->saveScreenshot(QStringLiteral("quote-2-reply"));
  ASSERT_TRUE(desktop->click(quote->centre())) << context();

  // Older pages come until the quoted message is loaded; it is scrolled into the middle.
  const QString path = QStringLiteral("/api/conversations/") + id + QStringLiteral("/messages/");
  ASSERT_TRUE(waitUntil([&] { return chat.requestsTo(QStringLiteral("GET"), path).size() >= 2; },
                        kPatienceMs))
      << context();
  ASSERT_TRUE(waitUntil([&] { return tree->dump().contains(kNeighbour); }, kPatienceMs))
      << "the list shows the quoted message's surroundings\n"
      << context();
  ASSERT_TRUE(waitUntil([&] { return !tree->find(atspi_role::button, quoted); }, kPatienceMs))
      << "the list moved away from the reply\n"
      << context();
  desktop->saveScreenshot(QStringLiteral("quote-3-jumped"));
}

TEST_F(ConversationHeaderRoadTest, AVoiceMessageShowsItsLengthBeforeItIsPlayed) {
  // B's voice message of 1:23 opens the direct chat; its length comes with the message.
  ASSERT_NO_FATAL_FAILURE(openChatAsA(QStringLiteral("voice-length-1-")));
  ASSERT_TRUE(press(QStringLiteral("list item"), QStringLiteral("Bogdan Barbu, 2"))) << context();
  ASSERT_TRUE(tree->waitFor(atspi_role::button, QStringLiteral("Play"), kPatienceMs)) << context();
  const QString length = QStringLiteral("%1:%2")
                             .arg(Sandbox::kVoiceMessageMs / 60000)
                             .arg((Sandbox::kVoiceMessageMs / 1000) % 60, 2, 10, QLatin1Char('0'));
  ASSERT_TRUE(tree->waitFor(QStringLiteral("label"), length, kPatienceMs)) << context();
  EXPECT_FALSE(tree->find(QStringLiteral("label"), QStringLiteral("0:00")))
      << "no voice row waits for playing to learn its length\n"
      << context();
  desktop->saveScreenshot(QStringLiteral("voice-length-2-row"));
}

}  // namespace
