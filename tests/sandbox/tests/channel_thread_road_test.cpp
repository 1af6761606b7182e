// A channel's posts in the real program: the member opens the channel, whose posts are drawn as
// cards with their replies under them, answers a post inline and sees another member's reply
// arrive live under it; and opens a post into its thread page, replies there and sees the other
// member's reply arrive in the thread.
// B posts a document, a voice message, a video, a picture with a caption, a poll, a forwarded
// message and a reply into the channel A has open, and each arrives live as a card that draws it.
// B answers a post with pictures, drawn under it with their captions.
// A opens the channel in a chat window, opens a post's thread there and goes back to the posts.
#include "sandbox/road_fixture.h"
#include "sandbox/screen_reading.h"
#include "support/centrifugo_server.h"
#include "support/fake_chat_service.h"

#include <QBuffer>
#include <QImage>
#include <QRegularExpression>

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
  static Json memberB() {
    return Json{{"sso_id", Sandbox::kMemberB.ssoId},
                {"first_name", Sandbox::kMemberB.firstName},
                {"last_name", Sandbox::kMemberB.lastName},
                {"display_name", "Bogdan Barbu"}};
  }
  Json attachment(const char* id, const char* name, const char* type, qint64 size) const {
    return Json{
        {"id", id},
        {"filename", name},
        {"content_type", type},
        {"size", size},
        {"url", toStd(sandbox->chat().baseUrl() + QStringLiteral("files/") + QLatin1String(id))}};
  }
  // B posts a message with these fields into the channel, stored and announced on the channel as
  // the service does.
  void postAsB(Json fields) {
    Json message{
        {"sender", memberB()},
        {"kind", "text"},
        {"body", ""},
        {"created_at", toStd(QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs))}};
    for (const auto& [key, value] : fields.items()) message[key] = value;
    const Json stored = sandbox->chat().addMessage(channel(), message);
    sandbox->chat().announce(channel(), QStringLiteral("message.new"), stored);
  }
  bool shows(const QString& text) {
    return waitUntil([&] { return tree->dump().contains(text); }, kPatienceMs);
  }
  static std::string box(const QRect& r) {
    return QStringLiteral("%1x%2 at %3,%4")
        .arg(r.width())
        .arg(r.height())
        .arg(r.x())
        .arg(r.y())
        .toStdString();
  }
  // Serves a picture of one colour, `size` large, at the address of attachment `id`.
  void servePicture(const char* id, QSize size, QColor colour) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "PNG"));
    sandbox->chat().override(
        QStringLiteral("GET"),
        QRegularExpression(QStringLiteral("^/files/") + QLatin1String(id) + QLatin1Char('$')),
        [png](const RecordedRequest&) {
          return StubResponse::bytes(png, QByteArrayLiteral("image/png"));
        });
  }
  // Where the screen shows the served pictures of these colours: one area of each, the largest,
  // all at least `least` large; nothing until every one is drawn.
  std::optional<QList<QRect>> picturesOnScreen(const QList<QRgb>& colours, QSize least) {
    std::optional<QList<QRect>> found;
    waitUntil(
        [&] {
          const QImage screen = desktop->screenshot();
          QList<QRect> areas;
          for (const QRgb colour : colours) {
            QRect largest;
            for (const QRect& area : screen_reading::areasOf(screen, colour, 400))
              if (area.width() * area.height() > largest.width() * largest.height()) largest = area;
            if (largest.width() < least.width() || largest.height() < least.height()) return false;
            areas << largest;
          }
          found = areas;
          return true;
        },
        kPatienceMs);
    return found;
  }
  // A drawn text holding `caption` whose top is under `picture` and which starts within its
  // width: the caption drawn under the picture, not only the row's name for a screen reader.
  std::optional<AccessibleTree::Element> captionUnder(const QRect& picture,
                                                      const QString& caption) {
    std::optional<AccessibleTree::Element> found;
    waitUntil(
        [&] {
          for (const auto& e : tree->findAll(QStringLiteral("label")))
            if (e.name.contains(caption) && e.extents.top() >= picture.bottom() - 2 &&
                e.extents.top() <= picture.bottom() + 40 &&
                e.extents.left() >= picture.left() - 2 && e.extents.left() < picture.right())
              found = e;
          return found.has_value();
        },
        kPatienceMs);
    return found;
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

TEST_F(ChannelThreadRoadTest, EveryKindOfPostIsDrawnOnItsCard) {
  // The picture the image post carries, served where its attachment says.
  ASSERT_NO_FATAL_FAILURE(servePicture("plan", {480, 300}, Qt::darkCyan));
  ASSERT_NO_FATAL_FAILURE(openChannel(QStringLiteral("post-kinds-1-")));
  ASSERT_TRUE(shows(QStringLiteral("Thanks! I"))) << context();

  Json voice = attachment("voice-1", "voice-note.m4a", "audio/mp4", 40 * 1024);
  voice["kind"] = "voice";
  voice["duration_ms"] = 47000;
  const Json forwarded{{"message_id", "m-elsewhere"},
                       {"conversation_kind", "group"},
                       {"conversation_name", "Design review"},
                       {"sender", Json{{"first_name", "Eve"}, {"last_name", "Ray"}}},
                       {"created_at", "2026-01-05T09:00:00Z"},
                       {"body", "The mock-ups are final."}};
  const Json quoted{{"id", "m-quoted"},
                    {"seq", 1},
                    {"sender", memberB()},
                    {"body", "Who books the meeting room?"}};
  const struct {
    const char* name;
    Json fields;
    // What only the card's drawing of it shows (a row is also read by its text or file name): an
    // element of this role and name, or with no role, a name anywhere in the window; a picture
    // is looked for on the screen, with its caption under it.
    const char* role;
    QString shown;
  } kinds[] = {
      {"document",
       Json{{"attachments",
             Json::array({attachment("doc-1", "Budget 2027.pdf", "application/pdf", 48213)})}},
       "label", QStringLiteral("Budget 2027.pdf")},
      {"voice", Json{{"attachments", Json::array({voice})}}, "", QStringLiteral("0:47")},
      {"video",
       Json{{"attachments",
             Json::array({attachment("video-1", "site-walk.mp4", "video/mp4", 2 * 1024 * 1024)})}},
       "push button", QStringLiteral("Full screen")},
      {"picture",
       Json{{"body", "The new floor plan"},
            {"attachments", Json::array({attachment("plan", "plan.png", "image/png", 4096)})}},
       "picture", QStringLiteral("The new floor plan")},
      {"poll",
       Json{{"kind", "poll"},
            {"poll",
             Json{{"question", "Team lunch on Friday?"},
                  {"options", Json::array({Json{{"id", 1}, {"text", "Pizza"}, {"votes", 0}},
                                           Json{{"id", 2}, {"text", "Sushi"}, {"votes", 0}}})},
                  {"total_voters", 0},
                  {"my_votes", Json::array()}}}},
       "panel", QStringLiteral("Team lunch on Friday?")},
      {"forwarded", Json{{"kind", "forward"}, {"forwarded", forwarded}}, "label",
       QStringLiteral("Forwarded from Eve Ray")},
      {"reply", Json{{"body", "Agreed, the folder works."}, {"reply_to", quoted}}, "",
       QStringLiteral("Who books the meeting room?")},
  };
  int shot = 2;
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.name);
    postAsB(kind.fields);
    if (QLatin1String(kind.role) == QLatin1String("picture")) {
      // The card fits the picture to its width at the picture's own shape (480 by 300).
      const auto drawn = picturesOnScreen({QColor(Qt::darkCyan).rgb()}, {200, 100});
      ASSERT_TRUE(drawn) << "no picture drawn on the card\n" << context();
      const QRect picture = drawn->first();
      EXPECT_NEAR(double(picture.width()) / picture.height(), 1.6, 0.1) << box(picture);
      EXPECT_TRUE(captionUnder(picture, kind.shown)) << "no caption under the picture\n"
                                                     << context();
    } else {
      EXPECT_TRUE(*kind.role
                      ? tree->waitFor(QLatin1String(kind.role), kind.shown, kPatienceMs).has_value()
                      : shows(kind.shown))
          << context();
    }
    desktop->saveScreenshot(QStringLiteral("post-kinds-%1-%2").arg(shot++).arg(kind.name));
  }
  // The poll's options are there to vote on.
  EXPECT_TRUE(shows(QStringLiteral("Sushi"))) << context();
}

// B answers the post with a picture, then with two: under the post the first is fitted to a small
// box at its own shape, the two stand side by side as a grid, each with its caption under it.
TEST_F(ChannelThreadRoadTest, PictureRepliesAreDrawnUnderTheirPost) {
  ASSERT_NO_FATAL_FAILURE(servePicture("lobby", {400, 200}, Qt::darkCyan));
  ASSERT_NO_FATAL_FAILURE(servePicture("floor-1", {300, 300}, Qt::darkMagenta));
  ASSERT_NO_FATAL_FAILURE(servePicture("floor-2", {300, 300}, Qt::darkYellow));
  ASSERT_NO_FATAL_FAILURE(openChannel(QStringLiteral("picture-replies-1-")));
  ASSERT_TRUE(shows(QStringLiteral("Thanks! I"))) << context();

  postAsB(
      Json{{"body", "The lobby, as built"},
           {"thread_seq", sandbox->threadPostSeq()},
           {"attachments", Json::array({attachment("lobby", "lobby.png", "image/png", 4096)})}});
  const auto one = picturesOnScreen({QColor(Qt::darkCyan).rgb()}, {80, 40});
  ASSERT_TRUE(one) << "the picture reply draws no picture\n" << context();
  const QRect lobby = one->first();
  EXPECT_NEAR(double(lobby.width()) / lobby.height(), 2.0, 0.15) << box(lobby);
  EXPECT_TRUE(captionUnder(lobby, QStringLiteral("The lobby, as built")))
      << "no caption under the reply's picture\n"
      << context();
  desktop->saveScreenshot(QStringLiteral("picture-replies-2-one"));

  postAsB(Json{
      {"body", "Both floors, side by side"},
      {"thread_seq", sandbox->threadPostSeq()},
      {"attachments", Json::array({attachment("floor-1", "floor-1.png", "image/png", 4096),
                                   attachment("floor-2", "floor-2.png", "image/png", 4096)})}});
  const auto two =
      picturesOnScreen({QColor(Qt::darkMagenta).rgb(), QColor(Qt::darkYellow).rgb()}, {40, 80});
  ASSERT_TRUE(two) << "the reply of two pictures draws no grid\n" << context();
  const QRect first = two->at(0), second = two->at(1);
  EXPECT_NEAR(first.top(), second.top(), 2) << box(first) << " " << box(second);
  EXPECT_GT(second.left(), first.right()) << "the two tiles stand side by side";
  EXPECT_LT(second.left() - first.right(), 10) << box(first) << " " << box(second);
  EXPECT_TRUE(captionUnder(first, QStringLiteral("Both floors, side by side")))
      << "no caption under the grid\n"
      << context();
  desktop->saveScreenshot(QStringLiteral("picture-replies-3-grid"));
}

TEST_F(ChannelThreadRoadTest, AThreadOpenedInAChatWindowGoesBackToTheChannel) {
  ASSERT_NO_FATAL_FAILURE(openChannel(QStringLiteral("window-thread-1-")));
  ASSERT_TRUE(shows(QStringLiteral("Thanks! I"))) << context();
  ASSERT_TRUE(openChatMenu()) << context();
  ASSERT_TRUE(press(QStringLiteral("menu item"), QStringLiteral("Open in new window")))
      << context();
  ASSERT_TRUE(tree->waitFor(QStringLiteral("frame"), QStringLiteral("Northwind news"), kPatienceMs))
      << "no chat window opened\n"
      << context();
  // Narrower than 900 the window takes the phone layout, where a post's reply strip opens its
  // thread.
  ASSERT_TRUE(desktop->resizeWindow(QStringLiteral("Northwind news"), {620, 700}));
  ASSERT_TRUE(desktop->moveWindow(QStringLiteral("Northwind news"), {40, 40}));
  QRect window;
  ASSERT_TRUE(waitUntil(
      [&] {
        window = desktop->windowGeometry(QStringLiteral("Northwind news"));
        return window.width() == 620;
      },
      kPatienceMs));
  auto inWindow = [&](const QString& role, const QString& name) {
    std::optional<AccessibleTree::Element> lowest;
    for (const auto& e : tree->findAll(role, name))
      if (window.contains(e.centre()) && (!lowest || e.centre().y() > lowest->centre().y()))
        lowest = e;
    return lowest;
  };
  std::optional<AccessibleTree::Element> reply;
  ASSERT_TRUE(waitUntil(
      [&] { return (reply = inWindow(atspi_role::button, QStringLiteral("Reply"))).has_value(); },
      kPatienceMs))
      << context();
  desktop->saveScreenshot(QStringLiteral("window-thread-2-window"));
  ASSERT_TRUE(desktop->click(reply->centre())) << context();

  // The thread page in the window, titled by the post's subject, with its way back.
  ASSERT_TRUE(
      tree->waitFor(QStringLiteral("panel"), QStringLiteral("Quarterly review"), kPatienceMs))
      << context();
  ASSERT_TRUE(shows(QStringLiteral("Will the review be recorded?"))) << context();
  std::optional<AccessibleTree::Element> back;
  ASSERT_TRUE(waitUntil(
      [&] { return (back = inWindow(atspi_role::button, QStringLiteral("Back"))).has_value(); },
      kPatienceMs))
      << "the thread page in a chat window has no back button\n"
      << context();
  desktop->saveScreenshot(QStringLiteral("window-thread-3-thread"));
  ASSERT_TRUE(desktop->click(back->centre())) << context();

  // Back on the channel's posts, in the same window, which stays open.
  ASSERT_TRUE(waitUntil(
      [&] { return !tree->find(QStringLiteral("panel"), QStringLiteral("Quarterly review")); },
      kPatienceMs))
      << context();
  EXPECT_TRUE(tree->find(QStringLiteral("frame"), QStringLiteral("Northwind news"))) << context();
  EXPECT_TRUE(
      waitUntil([&] { return inWindow(atspi_role::button, QStringLiteral("Reply")).has_value(); },
                kPatienceMs))
      << "the window shows the channel's posts again\n"
      << context();
  EXPECT_FALSE(inWindow(atspi_role::button, QStringLiteral("Back")))
      << "the channel's own page has nothing to go back to\n"
      << context();
  desktop->saveScreenshot(QStringLiteral("window-thread-4-back"));
}

}  // namespace
