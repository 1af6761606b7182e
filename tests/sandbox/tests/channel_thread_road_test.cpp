// A channel's posts in the real program: the member opens the channel, whose posts are drawn as
// cards with their replies under them, answers a post inline and sees another member's reply
// arrive live under it; and opens a post into its thread page, replies there and sees the other
// member's reply arrive in the thread.
#include "sandbox/road_fixture.h"
#include "support/centrifugo_server.h"
#include "support/fake_chat_service.h"

namespace {

class ChannelThreadRoadTest : public RoadFixture {
protected:
  QString channel() const { return QLatin1String(Sandbox::kChannelConversation); }
  QString threadPath() const {
    return QStringLiteral("/api/conversations/") + channel() + QStringLiteral("/threads/") +
           QString::number(sandbox->threadPostSeq()) + QStringLiteral("/");
  }
  QString messagesPath() const {
    return QStringLiteral("/api/conversations/") + channel() + QStringLiteral("/messages/");
  }
  bool shows(const QString& text) {
    return waitUntil([&] { return tree->dump().contains(text); }, kPatienceMs);
  }

  // Signs A in, opens the channel and waits until its channel is followed live.
  void openChannel(const QString& shotPrefix) {
    ASSERT_NO_FATAL_FAILURE(openChatAsA(shotPrefix));
    ASSERT_TRUE(press(QStringLiteral("list item"), QStringLiteral("Northwind news"))) << context();
    ASSERT_TRUE(sandbox->realtime().waitFor(
        [&] {
          return !sandbox->realtime().subscribers(QStringLiteral("chat:") + channel()).isEmpty();
        },
        kPatienceMs))
        << context();
  }

  // The POST of a reply into the seeded thread with this body, once the service got it.
  std::optional<Json> postedReply(const std::string& body) {
    std::optional<Json> found;
    waitUntil(
        [&] {
          for (const auto& r : sandbox->chat().requestsTo(QStringLiteral("POST"), messagesPath()))
            if (r.json().value("body", std::string()) == body) found = r.json();
          return found.has_value();
        },
        kPatienceMs);
    return found;
  }
};

TEST_F(ChannelThreadRoadTest, APostIsAnsweredInlineAndAnotherReplyArrivesUnderIt) {
  ASSERT_NO_FATAL_FAILURE(openChannel(QStringLiteral("posts-1-")));
  // The card asks for its post's replies once and shows the newest two under a toggle.
  ASSERT_TRUE(waitUntil(
      [&] {
        return sandbox->hasServed(QStringLiteral("chat"), QStringLiteral("GET"), threadPath());
      },
      kPatienceMs))
      << context();
  ASSERT_TRUE(shows(QStringLiteral("Thanks! I"))) << "the newest reply shows under its post\n"
                                                  << context();
  ASSERT_TRUE(
      tree->waitFor(atspi_role::button, QStringLiteral("Show 1 earlier reply"), kPatienceMs))
      << context();
  EXPECT_FALSE(tree->dump().contains(QStringLiteral("Will the review be recorded?")))
      << "the oldest reply waits behind the toggle\n"
      << context();
  desktop->saveScreenshot(QStringLiteral("posts-2-cards"));
  ASSERT_TRUE(press(atspi_role::button, QStringLiteral("Show 1 earlier reply"))) << context();
  ASSERT_TRUE(shows(QStringLiteral("Will the review be recorded?"))) << context();

  // The reply strip of the thread's card (the newest post, lowest on the screen) opens the
  // card's own composer.
  std::optional<AccessibleTree::Element> replyStrip;
  ASSERT_TRUE(waitUntil(
      [&] {
        for (const auto& strip : tree->findAll(atspi_role::button, QStringLiteral("Reply")))
          if (!replyStrip || strip.centre().y() > replyStrip->centre().y()) replyStrip = strip;
        return replyStrip.has_value();
      },
      kPatienceMs))
      << context();
  // The card's composer carries the member's own avatar (Ana Avram's initials: she has no
  // photo).
  ASSERT_TRUE(desktop->click(replyStrip->centre())) << context();
  ASSERT_TRUE(press(atspi_role::textField, QString())) << context();
  EXPECT_TRUE(tree->waitFor(QStringLiteral("graphic"), QStringLiteral("Ana Avram"), kPatienceMs))
      << context();
  desktop->saveScreenshot(QStringLiteral("posts-3-composer"));
  ASSERT_TRUE(desktop->type(QStringLiteral("Count me in for Thursday")));
  ASSERT_TRUE(desktop->key(QStringLiteral("Return")));
  const auto posted = postedReply("Count me in for Thursday");
  ASSERT_TRUE(posted) << context();
  EXPECT_EQ(posted->value("thread_seq", qint64(0)), sandbox->threadPostSeq());
  ASSERT_TRUE(shows(QStringLiteral("Count me in for Thursday"))) << context();
  // A successful send folds the composer back into the reply strip.
  ASSERT_TRUE(waitUntil([&] { return !tree->find(atspi_role::textField, QString()); }, kPatienceMs))
      << context();
  desktop->saveScreenshot(QStringLiteral("posts-4-replied"));

  // B's reply comes in live under the same post, without a reload.
  sandbox->replyAsB(channel(), sandbox->threadPostSeq(), QStringLiteral("Great, see you there"));
  ASSERT_TRUE(shows(QStringLiteral("Great, see you there"))) << context();
  EXPECT_EQ(sandbox->chat().requestsTo(QStringLiteral("GET"), threadPath()).size(), 1)
      << "the live reply is added to the loaded replies, not fetched again\n"
      << context();
  desktop->saveScreenshot(QStringLiteral("posts-5-live-reply"));
}

TEST_F(ChannelThreadRoadTest, APostOpensIntoItsThreadWhereRepliesAreSentAndArrive) {
  // The service is slow with the card's replies: until they come, the card offers the thread.
  sandbox->chat().holdIf = [this](const RecordedRequest& r) {
    return r.method == "GET" && r.path == threadPath();
  };
  ASSERT_NO_FATAL_FAILURE(openChannel(QStringLiteral("thread-1-")));
  ASSERT_TRUE(shows(QStringLiteral("Thanks! I"))) << context();
  ASSERT_TRUE(press(atspi_role::button, QStringLiteral("Show 2 earlier replies"))) << context();

  // The thread page: the post's subject as its title and a composer for replies.
  ASSERT_TRUE(waitUntil([&] { return sandbox->chat().heldCount() >= 2; }, kPatienceMs))
      << "the thread page asks for the thread\n"
      << context();
  sandbox->chat().holdIf = nullptr;
  sandbox->chat().releaseHeld();
  ASSERT_TRUE(shows(QStringLiteral("Will the review be recorded?"))) << context();
  ASSERT_TRUE(tree->waitFor(atspi_role::textField, QString(), kPatienceMs)) << context();
  EXPECT_TRUE(tree->find(QStringLiteral("panel"), QStringLiteral("Quarterly review")))
      << "the page is titled by the post's subject\n"
      << context();
  desktop->saveScreenshot(QStringLiteral("thread-2-page"));

  ASSERT_TRUE(press(atspi_role::textField, QString())) << context();
  ASSERT_TRUE(desktop->type(QStringLiteral("Can we start at ten")));
  desktop->saveScreenshot(QStringLiteral("thread-3-typed"));
  ASSERT_TRUE(press(atspi_role::button, QStringLiteral("Send"))) << context();
  const auto posted = postedReply("Can we start at ten");
  ASSERT_TRUE(posted) << context();
  EXPECT_EQ(posted->value("thread_seq", qint64(0)), sandbox->threadPostSeq());
  ASSERT_TRUE(shows(QStringLiteral("Can we start at ten"))) << context();
  int sends = 0;
  for (const auto& r : sandbox->chat().requestsTo(QStringLiteral("POST"), messagesPath()))
    sends += r.json().value("body", std::string()) == "Can we start at ten";
  EXPECT_EQ(sends, 1) << context();

  sandbox->replyAsB(channel(), sandbox->threadPostSeq(), QStringLiteral("Ten works for me"));
  ASSERT_TRUE(shows(QStringLiteral("Ten works for me"))) << "B's reply arrives live in the thread\n"
                                                         << context();
  desktop->saveScreenshot(QStringLiteral("thread-4-live-reply"));
}

}  // namespace
