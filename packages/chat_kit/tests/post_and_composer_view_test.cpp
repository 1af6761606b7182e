/*
 * Shows channel post cards and message composers in a real window and drives them with clicks and
 * keys. The post tests put one post into a model, show it in a chat widget and look up the drawn
 * items by object name; what the card asks of its owner is counted in properties of the root item.
 * The composer tests load one composer as QML text, give its field the focus and read what it sent
 * from a list on the root. Both fixtures settle the view after loading, and tests settle again
 * after changes that alter the layout.
 */
#include "chat_view_fixture.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "support/async.h"

namespace {

// Builds a reply whose preview text and single row say the same. The minute gives both the time
// and the row id, so replies in one post need different minutes. Tests that want other content
// replace the rows afterwards.
PostReplyPreview reply(const QString& name, const QString& text, int minute) {
  PostReplyPreview p;
  p.senderName = name;
  p.text = text;
  p.sentAt = QDateTime(QDate(2026, 3, 2), QTime(10, minute));
  ChatRow row =
      ChatViewFixture::row(ChatRowKind::text, "r" + QString::number(minute), "x", *p.sentAt, text);
  p.rows = {row};
  return p;
}

class PostCards : public ChatViewFixture {
protected:
  void show(bool inlineReplies, const QVariantMap& metadata, const QString& text) {
    showPost(inlineReplies,
             row(ChatRowKind::text, "p1", "ana", QDateTime(QDate(2026, 3, 2), QTime(9, 30)), text)
                 .withMetadata(metadata));
  }
  // Shows one post in a fresh view. inlineReplies decides whether the widget gets an action for
  // replying in place or null, which selects between the two reply modes. The drawings are QML
  // lines pasted into the chat widget, such as a voice bubble.
  void showPost(bool inlineReplies, const ChatRow& post, const QByteArray& drawings = {}) {
    // The old view has to go first: its QML holds a plain pointer to the model that the next line
    // destroys.
    view.reset();
    model = std::make_unique<ChatRowModel>();
    model->replaceAll({post});
    view = QmlView::fromText(
        "import QtQuick\nimport Tarvo.ChatKit\n"
        "Item {\n  id: root\n  required property ChatRowModel rows\n  required property bool inlineReplies\n"
        "  property int threadOpened: 0\n  property int requested: 0\n  property var sent: []\n"
        "  ChatWidget {\n    anchors.fill: parent\n    chatController: root.rows\n    channelPosts: true\n"
        "    isDesktop: true\n    currentUserId: 'me'\n    currentUser: ({ firstName: 'Maria', lastName: 'Pop' })\n"
        "    senderNameOf: (row) => 'Ana Ionescu'\n"
        "    customRow: Component { Rectangle { objectName: 'ownerDrawing'; property var row; implicitWidth: 200; implicitHeight: 40 } }\n"
        "    openThreadAction: (row) => root.threadOpened += 1\n"
        "    loadRepliesAction: (row) => root.requested += 1\n"
        "    replyInlineAction: root.inlineReplies ? ((row, text) => { root.sent = root.sent.concat([text]); return true }) : null\n" +
            drawings + "  }\n}\n",
        {{"rows", QVariant::fromValue(model.get())}, {"inlineReplies", inlineReplies}},
        engine.get());
    // A fatal check leaves only this helper and not the test that called it, so tests that show
    // several posts or add to the setup wrap the call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(view->root());
    view->window()->resize(1100, 760);
    view->root()->setProperty("width", 1100);
    view->root()->setProperty("height", 760);
    view->show();
    view->settle();
  }
  std::unique_ptr<ChatRowModel> model;
};

TEST_F(PostCards, LatestReplyModeShowsTheNewestReplyAndOpensTheThread) {
  QStringList lines;
  for (int i = 1; i <= 9; ++i) lines << QString("Line %1 of the plan").arg(i);
  show(false,
       {{"subject", "Quarterly plan"},
        {"replyCount", 5},
        {"latestReply", QVariant::fromValue(reply("Ion Rusu", "Agreed, **let us** go", 12))},
        {"reactions", reactionsValue({{"👍", 2, true}})},
        {"unreadReply", true}},
       lines.join('\n'));
  EXPECT_EQ(view->text("postSubject"), "Quarterly plan");
  EXPECT_TRUE(view->property("postSeeMore", "visible").toBool());  // nine lines: clamped at eight
  EXPECT_TRUE(view->property("postLatestReply", "visible").toBool());
  EXPECT_FALSE(view->property("postRepliesToggle", "visible").toBool());
  view->snapshot("post_card_latest_reply");
  ASSERT_TRUE(view->click("postReplyButton"));
  // Without an inline reply action the button hands the post to openThreadAction, which counts the
  // call on the root.
  EXPECT_EQ(view->root()->property("threadOpened").toInt(), 1);
  ASSERT_TRUE(view->click("postSeeMore"));
  EXPECT_FALSE(view->property("postSeeMore", "visible").toBool());
}

// A post draws its content as the message row would: the file's bubble by its type, the owner's
// drawing of a custom row (a poll), and the forwarded label and quote over the text.
TEST_F(PostCards, EveryKindOfPostIsDrawnInItsCard) {
  const QDateTime at(QDate(2026, 3, 2), QTime(9, 30));
  auto file = [&](const QString& name, const QString& type) {
    ChatRow r = row(ChatRowKind::file, "p1", "ana", at, QString());
    r.name = name;
    r.mimeType = type;
    r.size = 48213;
    r.source = QStringLiteral("https://files.test/") + name;
    return r;
  };
  ChatRow picture =
      row(ChatRowKind::image, "p1:img", "ana", at, QStringLiteral("The new floor plan"));
  picture.source = QStringLiteral("https://files.test/plan.png");
  // withMetadata gives a changed row and leaves the single picture as it was, so both can serve as
  // cases.
  ChatRow pictures = picture.withMetadata(
      {{"image_sources", QStringList{"https://files.test/a.png", "https://files.test/b.png",
                                     "https://files.test/c.png"}}});
  ChatRow custom = row(ChatRowKind::custom, "p1", "ana", at, QString());
  ChatRow quoting = row(ChatRowKind::text, "p1", "ana", at, QStringLiteral("Agreed"));
  quoting.metadata.insert(
      ChatRowKeys::replyTo,
      QVariant::fromValue(ReplyQuote{QStringLiteral("Ion"), QStringLiteral("Lunch?"), 4}));
  quoting.metadata.insert(ChatRowKeys::forwarded,
                          QVariant::fromValue(ForwardedFrom{QStringLiteral("Eve Ray")}));
  // The audio case passes no voice drawing and must fall back to the file bubble. For several
  // pictures the tile numbered 2 is the third, as the numbers start at 0, so finding it shows that
  // the grid drew all of them.
  const struct {
    const char* name;
    ChatRow post;
    QStringList drawn;
    QString caption;  // a text only the drawing shows (the card's accessible name is not drawn)
  } cases[] = {
      {"document", file("brief.pdf", "application/pdf"), {"fileBubble"}, {}},
      {"video", file("walk.mp4", "video/mp4"), {"videoBubble"}, {}},
      {"audio without a voice drawing", file("note.m4a", "audio/mp4"), {"fileBubble"}, {}},
      {"picture", picture, {"fittedPicture", "chatPicture"}, "The new floor plan"},
      {"pictures", pictures, {"imageGrid", "imageTile_2"}, "The new floor plan"},
      {"custom", custom, {"ownerDrawing"}, {}},
      {"forwarded reply", quoting, {"forwardedLabel", "replyQuote"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(showPost(false, c.post));
    QQuickItem* card = view->item("postCard");
    ASSERT_TRUE(card);
    QStringList shown;
    // Only items shown inside the card count, so a bubble that exists but is hidden does not pass.
    for (QQuickItem* item : QmlView::shownItems(card)) shown << item->objectName();
    for (const auto& name : c.drawn) EXPECT_TRUE(shown.contains(name)) << name.toStdString();
    if (!c.caption.isEmpty()) {
      EXPECT_TRUE(QmlView::shownTexts(card).join('\n').contains(c.caption));
    }
    // A broken binding in QML does not stop the view from loading; it only leaves a warning, so
    // the warnings are checked too.
    EXPECT_TRUE(view->warnings().isEmpty()) << view->warnings().join('\n').toStdString();
    if (c.drawn.contains("forwardedLabel")) view->snapshot("post_card_forwarded_reply");
  }
}

// The replies under a post draw their files as the rows would: a voice message by the owner's
// voice drawing, a video by the video bubble, a document by its bubble.
TEST_F(PostCards, InlineRepliesDrawTheirFilesByKind) {
  const QDateTime at(QDate(2026, 3, 2), QTime(10, 0));
  auto file = [&](const QString& id, const QString& name, const QString& type) {
    ChatRow r = row(ChatRowKind::file, id, "x", at, QString());
    r.name = name;
    r.mimeType = type;
    r.size = 48213;
    r.source = QStringLiteral("https://files.test/") + name;
    return r;
  };
  QList<PostReplyPreview> replies;
  const QList<ChatRow> files{file("r1:file:0", "voice-note.m4a", "audio/mp4"),
                             file("r2:file:0", "site-walk.mp4", "video/mp4"),
                             file("r3:file:0", "Budget 2027.pdf", "application/pdf")};
  // The reply has no text, and its row is replaced by the file row, so whatever is drawn comes
  // from the file.
  for (int i = 0; i < files.size(); ++i) {
    PostReplyPreview p = reply("Ion Rusu", QString(), i + 1);
    p.rows = {files[i]};
    replies << p;
  }
  ChatRow post = row(ChatRowKind::text, "p1", "ana", QDateTime(QDate(2026, 3, 2), QTime(9, 30)),
                     QStringLiteral("The site visit"));
  // The voice drawing starts with isSentByMe set to true on purpose. Finding it false later proves
  // that the card set the property and did not just leave a default.
  ASSERT_NO_FATAL_FAILURE(showPost(
      true, post.withMetadata({{"replyCount", 3}, {"replies", previewsValue(replies)}}),
      "    voiceBubble: Component { Rectangle { objectName: 'voiceDrawing'; property var row; "
      "property var chat; property bool isSentByMe: true; implicitWidth: 180; implicitHeight: 40 } }\n"));
  ASSERT_TRUE(view->click("postRepliesToggle"));  // all three, not the newest two
  view->settle();
  QQuickItem* card = view->item("postCard");
  ASSERT_TRUE(card);
  QStringList shown;
  for (QQuickItem* item : QmlView::shownItems(card)) shown << item->objectName();
  // Exact counts, because a file drawn by its own bubble must not get the general file bubble as
  // well: three files, one of each kind.
  EXPECT_EQ(shown.count("voiceDrawing"), 1);
  EXPECT_EQ(shown.count("videoBubble"), 1);
  EXPECT_EQ(shown.count("fileBubble"), 1);
  QQuickItem* voice = view->item("voiceDrawing");
  ASSERT_TRUE(voice);
  EXPECT_EQ(voice->property("row").toMap().value("source").toString(),
            "https://files.test/voice-note.m4a");
  EXPECT_FALSE(voice->property("isSentByMe").toBool());
  EXPECT_TRUE(view->warnings().isEmpty()) << view->warnings().join('\n').toStdString();
  view->snapshot("post_card_file_replies");
}

// A picture reply under a post is drawn as a post's picture is: one picture fitted to a small box,
// several as a grid, and the caption under it in either case.
TEST_F(PostCards, InlineRepliesDrawTheirPicturesWithTheirCaptions) {
  const QDateTime at(QDate(2026, 3, 2), QTime(10, 0));
  ChatRow one = row(ChatRowKind::image, "r1:img", "x", at, QStringLiteral("The lobby, as built"));
  one.source = QStringLiteral("https://files.test/lobby.png");
  ChatRow several =
      row(ChatRowKind::image, "r2:img", "x", at, QStringLiteral("Both floors, side by side"));
  several.source = QStringLiteral("https://files.test/first.png");
  several = several.withMetadata({{"image_sources", QStringList{"https://files.test/first.png",
                                                                "https://files.test/second.png"}}});
  QList<PostReplyPreview> replies;
  // The growing list gives the replies the minutes 1 and 2, and with them different times.
  for (const ChatRow& picture : {one, several}) {
    PostReplyPreview p = reply("Ion Rusu", picture.text, int(replies.size()) + 1);
    p.rows = {picture};
    replies << p;
  }
  ChatRow post = row(ChatRowKind::text, "p1", "ana", QDateTime(QDate(2026, 3, 2), QTime(9, 30)),
                     QStringLiteral("The site visit"));
  ASSERT_NO_FATAL_FAILURE(
      showPost(true, post.withMetadata({{"replyCount", 2}, {"replies", previewsValue(replies)}})));
  const auto shownReplies = itemsNamed(view->item("postCard"), "postInlineReply");
  ASSERT_EQ(shownReplies.size(), 2);
  struct {
    const char* drawn;
    const char* absent;
    QString caption;
  } expected[] = {{"fittedPicture", "imageGrid", one.text},
                  {"imageGrid", "fittedPicture", several.text}};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(expected[i].drawn);
    QStringList shown;
    for (QQuickItem* item : QmlView::shownItems(shownReplies[i])) shown << item->objectName();
    EXPECT_EQ(shown.count(expected[i].drawn), 1);
    EXPECT_EQ(shown.count(expected[i].absent), 0);
    // The tile numbered 1 is the second one, so it exists in the reply with two pictures and not
    // in the one with a single picture.
    EXPECT_EQ(shown.count("imageTile_1"), i == 1 ? 1 : 0);
    // The caption is drawn under the picture, inside the reply.
    QQuickItem* picture = itemsNamed(shownReplies[i], expected[i].drawn).first();
    // A reply can hold more than one text item, so the caption is picked as a visible one whose
    // HTML contains the expected words.
    QQuickItem* caption = nullptr;
    for (QQuickItem* text : itemsNamed(shownReplies[i], "messageText"))
      if (text->isVisible() && text->property("html").toString().contains(expected[i].caption))
        caption = text;
    ASSERT_TRUE(caption);
    // The picture and its caption may have different parents, so both boxes are brought to scene
    // coordinates before they are compared.
    const QRectF pictureBox =
        picture->mapRectToScene(QRectF(0, 0, picture->width(), picture->height()));
    const QRectF captionBox =
        caption->mapRectToScene(QRectF(0, 0, caption->width(), caption->height()));
    // Rules out a picture that exists but has collapsed; below it any caption position would look
    // right.
    EXPECT_GT(pictureBox.width(), 100);
    EXPECT_GE(captionBox.top(), pictureBox.bottom());
    EXPECT_GT(caption->height(), 0);
  }
  EXPECT_TRUE(view->warnings().isEmpty()) << view->warnings().join('\n').toStdString();
  view->snapshot("post_card_picture_replies");
}

// The other side of the limit: eight lines fit whole, while the nine lines of the latest reply
// test bring up the button.
TEST_F(PostCards, EightLinesAreNotClamped) {
  QStringList lines;
  for (int i = 1; i <= 8; ++i) lines << QString("Line %1").arg(i);
  show(false, {}, lines.join('\n'));
  EXPECT_FALSE(view->property("postSeeMore", "visible").toBool());
}

TEST_F(PostCards, InlineModeShowsTheLastTwoAndExpands) {
  QList<PostReplyPreview> replies;
  for (int i = 1; i <= 5; ++i)
    replies << reply(i % 2 ? "Ion Rusu" : "Dan Pop", QString("Reply %1").arg(i), i);
  show(true, {{"replyCount", 5}, {"replies", previewsValue(replies)}}, "A post with replies");
  // Five replies less the two that stay in view leave three behind the toggle.
  EXPECT_EQ(view->text("postRepliesToggle"), "Show 3 earlier replies");
  view->snapshot("post_card_inline_replies");
  ASSERT_TRUE(view->click("postRepliesToggle"));
  view->settle();
  EXPECT_EQ(view->text("postRepliesToggle"), "Hide earlier replies");
  ASSERT_TRUE(view->click("postRepliesToggle"));
  view->settle();
  EXPECT_EQ(view->text("postRepliesToggle"), "Show 3 earlier replies");
  // The inline composer: Enter sends and closes it.
  ASSERT_TRUE(view->click("postReplyButton"));
  view->settle();
  EXPECT_TRUE(view->property("postReplyComposer", "visible").toBool());
  view->typeText("Thanks");
  view->pressKey(Qt::Key_Return);
  view->settle();
  // The send action on the root takes the text and returns true, after which the composer must be
  // gone.
  EXPECT_EQ(view->root()->property("sent").toStringList(), QStringList{"Thanks"});
  EXPECT_FALSE(view->property("postReplyComposer", "visible").toBool());
}

// The inline reply field grows a line at a time up to six, then scrolls; Shift+Enter breaks lines.
TEST_F(PostCards, TheReplyFieldGrowsToSixLinesAndThenScrolls) {
  show(true, {{"replyCount", 0}}, "A post");
  ASSERT_TRUE(view->click("postReplyButton"));
  view->settle();
  QQuickItem* box = view->item("postReplyScroll");
  QQuickItem* field = view->item("postReplyField");
  ASSERT_TRUE(box && field);
  // Holds the height for one line at index 0, so the height for n lines is at index n - 1 and the
  // six line limit at index 5.
  QList<qreal> heights{box->height()};
  for (int line = 2; line <= 9; ++line) {
    // The first line stays empty; each round starts a new line and fills it, which makes nine
    // lines after eight rounds.
    view->pressKey(Qt::Key_Return, Qt::ShiftModifier);
    view->typeText(QString("line %1").arg(line));
    view->settle();
    heights << box->height();
  }
  EXPECT_EQ(field->property("lineCount").toInt(), 9);
  for (int lines = 2; lines <= 6; ++lines)
    EXPECT_GT(heights[lines - 1], heights[lines - 2]) << lines << " lines";
  for (int lines = 7; lines <= 9; ++lines)
    EXPECT_EQ(heights[lines - 1], heights[5]) << lines << " lines";
  // The box is the visible part and the field the full text, so the field must now be taller than
  // what contains it.
  EXPECT_LT(box->height(), field->height()) << "the seventh line on scrolls";
}

// A text reply under a post can be selected (to copy part of it); its time and name stay one line.
TEST_F(PostCards, AnInlineRepliesTextCanBeSelected) {
  PostReplyPreview p = reply("Ion Rusu", "Agreed, see you at noon", 3);
  // Without rows the reply is drawn from its preview text, which is the line this test selects.
  p.rows = {};
  show(true, {{"replyCount", 1}, {"replies", previewsValue({p})}}, "Lunch?");
  const auto shownReplies = itemsNamed(view->item("postCard"), "postInlineReply");
  ASSERT_EQ(shownReplies.size(), 1);
  const auto texts = itemsNamed(shownReplies[0], "replyLineText");
  ASSERT_EQ(texts.size(), 1);
  QQuickItem* text = texts[0];
  ASSERT_TRUE(text->isVisible());
  // Both points lie two pixels inside the text, so the press lands on the first letter and the
  // release on the last.
  const QPointF start = text->mapToScene(QPointF(2, text->height() / 2));
  const QPointF end = text->mapToScene(QPointF(text->width() - 2, text->height() / 2));
  QTest::mouseDClick(view->window(), Qt::LeftButton, {}, start.toPoint());
  view->settle();
  EXPECT_FALSE(text->property("selectedText").toString().isEmpty())
      << "a double click picks a word";
  QTest::mousePress(view->window(), Qt::LeftButton, {}, start.toPoint());
  // Moves in ten steps, as a hand would, with the last one at the end point. The selection must
  // cover the whole line.
  for (int i = 1; i <= 10; ++i)
    QTest::mouseMove(view->window(), (start + (end - start) * i / 10.0).toPoint());
  QTest::mouseRelease(view->window(), Qt::LeftButton, {}, end.toPoint());
  view->settle();
  EXPECT_EQ(text->property("selectedText").toString(), "Agreed, see you at noon");
}

// A reply's own items (its text, its pictures) are drawn under its name line, beside its avatar,
// not under the avatar.
TEST_F(PostCards, AnInlineRepliesItemsSitUnderItsNameBesideItsAvatar) {
  // Unlike in the selection test, the reply keeps its row here, so it is drawn as an item below
  // the name.
  show(true, {{"replyCount", 1}, {"replies", previewsValue({reply("Ion Rusu", "Agreed", 3)})}},
       "Lunch?");
  const auto shownReplies = itemsNamed(view->item("postCard"), "postInlineReply");
  ASSERT_EQ(shownReplies.size(), 1);
  const auto names = itemsNamed(shownReplies[0], "replyLineName");
  const auto holders = itemsNamed(shownReplies[0], "replyLineItems");
  const auto avatars = itemsNamed(shownReplies[0], "userAvatar");
  ASSERT_EQ(names.size(), 1);
  ASSERT_EQ(holders.size(), 1);
  ASSERT_FALSE(avatars.isEmpty());
  // The item can get its height after the view has settled, and an empty holder would make the
  // positions below meaningless.
  ASSERT_TRUE(waitUntil([&] { return holders[0]->height() > 0; })) << "the reply's item is drawn";
  const QRectF name = names[0]->mapRectToScene(names[0]->boundingRect());
  const QRectF items = holders[0]->mapRectToScene(holders[0]->boundingRect());
  const QRectF avatar = avatars[0]->mapRectToScene(avatars[0]->boundingRect());
  EXPECT_EQ(items.left(), name.left()) << "beside the avatar, in line with the name";
  EXPECT_GE(items.top(), name.bottom());
  // The avatar is taller than the name line, so an item right below the name starts before the
  // avatar ends. Starting lower would mean that the avatar pushed it down.
  EXPECT_LT(items.top(), avatar.bottom()) << "right under the name, not under the avatar";
}

TEST_F(PostCards, InlineModeAsksForMissingReplies) {
  // The count says five, but only the latest reply is supplied and there is no list of replies.
  // This gap is what makes the card ask its owner to load them.
  show(true,
       {{"replyCount", 5}, {"latestReply", QVariant::fromValue(reply("Ion Rusu", "Latest", 12))}},
       "Post");
  EXPECT_TRUE(waitUntil([&] { return view->root()->property("requested").toInt() >= 1; }, 2000));
  // The one known reply shows under a toggle for the four others, which opens the thread.
  EXPECT_EQ(view->text("postRepliesToggle"), "Show 4 earlier replies");
  ASSERT_TRUE(view->click("postRepliesToggle"));
  EXPECT_EQ(view->root()->property("threadOpened").toInt(), 1);
}

// Loads a composer given as QML text into a root that records what it does: sent texts, edit
// requests and stops. The composer refers to the root's model by name, so its text only works
// inside this wrapper.
class Composers : public ChatViewFixture {
protected:
  void load(const QByteArray& composer, int width) {
    model = std::make_unique<ChatRowModel>();
    view = QmlView::fromText(
        "import QtQuick\nimport Tarvo.UiKit\nimport Tarvo.ChatKit\n"
        "Item {\n  id: root\n  required property ChatRowModel rows\n  property var sent: []\n"
        "  property int edits: 0\n  property bool editTaken: true\n  property int stops: 0\n"
        "  Rectangle { anchors.fill: parent; color: 'transparent' }\n" +
            composer + "\n}\n",
        {{"rows", QVariant::fromValue(model.get())}}, engine.get());
    ASSERT_TRUE(view->root());
    view->window()->resize(width, 300);
    view->root()->setProperty("width", width);
    view->root()->setProperty("height", 300);
    view->show();
    view->settle();
    field = view->item("composerField");
    ASSERT_TRUE(field);
    // Keys go to the item with the focus, so without this the typed text would not reach the
    // composer.
    field->forceActiveFocus();
    view->settle();
  }
  QStringList sent() const { return view->root()->property("sent").toStringList(); }
  std::unique_ptr<ChatRowModel> model;
  // Belongs to the loaded view and is set again by load, so it is valid only as long as that view.
  QQuickItem* field = nullptr;
};

// The send action assigns a new array made by concat; adding to the old one in place would not
// signal a change of the property. The edit action counts its calls and returns editTaken, which a
// test can change on the root.
const QByteArray kDesktop =
    "  DesktopComposer {\n    id: composer\n    objectName: 'composer'\n    chatModel: root.rows\n    hint: 'Message'\n"
    "    sendAction: (text) => root.sent = root.sent.concat([text])\n"
    "    editLastAction: () => { root.edits += 1; return root.editTaken }\n"
    "    attachAction: (button) => {}\n"
    "    idleActionButton: Component { Rectangle { objectName: 'micButton'; width: 40; height: 40; radius: 20; color: Theme.accent } }\n"
    "  }\n";

TEST_F(Composers, DesktopEnterSendsAndShiftEnterBreaksTheLine) {
  load(kDesktop, 900);
  EXPECT_TRUE(view->find("composerAction_idle") != nullptr);
  EXPECT_GT(model->composerHeight(), 60);  // published to the list
  view->pressKey(Qt::Key_Return);
  // Enter on an empty field neither sends nor leaves a line break, as the sent text below shows.
  EXPECT_TRUE(sent().isEmpty());
  view->typeText(" ");
  EXPECT_TRUE(view->find("composerAction_idle") != nullptr);  // a space is not content
  view->pressKey(Qt::Key_Return);
  EXPECT_TRUE(sent().isEmpty());
  view->typeText("hello");
  view->pressKey(Qt::Key_Return, Qt::ShiftModifier);
  view->typeText("there");
  view->settle();
  EXPECT_TRUE(view->find("composerAction_send") != nullptr);
  view->snapshot("desktop_composer_two_lines");
  view->pressKey(Qt::Key_Return);
  // The space typed earlier is missing from the sent text, and the break made with Shift+Enter is
  // kept.
  EXPECT_EQ(sent(), QStringList{"hello\nthere"});
  EXPECT_EQ(field->property("text").toString(), "");
}

TEST_F(Composers, DesktopUpEditsTheLastMessageOnlyFromAnEmptyField) {
  load(kDesktop, 900);
  view->pressKey(Qt::Key_Up);
  EXPECT_EQ(view->root()->property("edits").toInt(), 1);
  view->pressKey(Qt::Key_Up, Qt::ShiftModifier);
  // Still one: with Shift held, the key keeps its usual meaning in the field. The space typed next
  // makes the field not empty, which must also stop the edit request.
  EXPECT_EQ(view->root()->property("edits").toInt(), 1);
  view->typeText(" ");
  view->pressKey(Qt::Key_Up);
  EXPECT_EQ(view->root()->property("edits").toInt(), 1);
}

TEST_F(Composers, DesktopStopRefusesToSendAndPicturesCountAsContent) {
  load(kDesktop, 900);
  QQuickItem* composer = view->item("composer");
  composer->setProperty("images", QVariantList{QVariantMap{{"id", 7}, {"url", "/nowhere/a.png"}},
                                               QVariantMap{{"url", "/nowhere/b.png"}}});
  view->settle();
  EXPECT_TRUE(view->find("composerAction_send") != nullptr);
  view->snapshot("desktop_composer_pictures");
  view->pressKey(Qt::Key_Return);
  // The pictures alone make the message sendable, so one message goes out with an empty text.
  EXPECT_EQ(sent(), QStringList{""});
  view->root()->setProperty("stops", 0);
  // Keeps the QML engine from ever deleting the composer by garbage collection while the test
  // still holds its pointer.
  QQmlEngine::setObjectOwnership(composer, QQmlEngine::CppOwnership);
  view->typeText("wait");
  // Any function set as the stop action turns the send button into a stop button; this one does
  // nothing, as only the refusal to send is tested.
  composer->setProperty("stopAction", view->engine()->evaluate("(function() {})").toVariant());
  view->settle();
  EXPECT_TRUE(view->find("composerAction_stop") != nullptr);
  view->pressKey(Qt::Key_Return);
  // The one message is the earlier one with the pictures; Enter added none.
  EXPECT_EQ(sent().size(), 1);
  EXPECT_EQ(field->property("text").toString(), "wait");  // no line break either
}

// The pending pictures are kept by id, or by address without one: removing one leaves the others'
// thumbnails as they were, and a picture without an id offers no remove badge.
TEST_F(Composers, ARemovedPictureLeavesTheOtherThumbnailsInPlace) {
  load(kDesktop, 900);
  QQuickItem* composer = view->item("composer");
  const QVariantMap a{{"id", 7}, {"url", "/nowhere/a.png"}};
  const QVariantMap b{{"url", "/nowhere/b.png"}};
  const QVariantMap c{{"id", 9}, {"url", "/nowhere/c.png"}};
  composer->setProperty("images", QVariantList{a, b, c});
  view->settle();
  // Hidden items are left out, so a thumbnail that lingers after its picture was removed does not
  // count.
  auto shown = [&] {
    QList<QQuickItem*> out;
    for (QQuickItem* item : itemsNamed(view->window()->contentItem(), "pendingImage"))
      if (item->isVisible()) out << item;
    return out;
  };
  const QList<QQuickItem*> before = shown();
  ASSERT_EQ(before.size(), 3);
  // Gives the visibility of the first remove badge, or false when the thumbnail has none, so a
  // hidden badge and a missing one read the same.
  auto badgeOf = [](QQuickItem* picture) {
    for (QQuickItem* child : itemsNamed(picture, "pendingImageRemove")) return child->isVisible();
    return false;
  };
  EXPECT_EQ((QList<bool>{badgeOf(before[0]), badgeOf(before[1]), badgeOf(before[2])}),
            (QList<bool>{true, false, true}));
  composer->setProperty("images", QVariantList{b, c});
  view->settle();
  // Compares pointers: the two remaining thumbnails must be the same items as before. New items
  // with the same pictures would fail here, and would have to load them again.
  EXPECT_EQ(shown(), (QList<QQuickItem*>{before[1], before[2]}));
}

// Has neither an idle button nor the outlined look, so it shows the plain form of this composer.
const QByteArray kVoice =
    "  VoiceTextComposer {\n    id: composer\n    objectName: 'composer'\n    chatModel: root.rows\n"
    "    sendAction: (text) => root.sent = root.sent.concat([text])\n"
    "    stopAction: () => root.stops += 1\n  }\n";

TEST_F(Composers, VoiceTextPlainSendsTrimmedTextAndStopsWhileSending) {
  load(kVoice, 420);
  view->typeText("  hi  ");
  view->snapshot("voice_text_composer_plain");
  ASSERT_TRUE(view->click("composerSend"));
  EXPECT_EQ(sent(), QStringList{"hi"});
  QQuickItem* composer = view->item("composer");
  // While sending, the stop button takes the place of the send button, even with new text in the
  // field. The click must reach stopAction and leave the sent list at one entry.
  composer->setProperty("sending", true);
  view->settle();
  view->typeText("again");
  ASSERT_TRUE(view->click("composerStop"));
  EXPECT_EQ(view->root()->property("stops").toInt(), 1);
  EXPECT_EQ(sent().size(), 1);
}

TEST_F(Composers, VoiceTextOutlinedShowsItsSlots) {
  // Fills the optional slots with simple shapes: a prefix, an idle button, and the content and
  // button for recording.
  load(
      "  VoiceTextComposer {\n    id: composer\n    objectName: 'composer'\n    chatModel: root.rows\n"
      "    outlined: true\n    sendAction: (text) => root.sent = root.sent.concat([text])\n"
      "    prefixIcon: Component { Text { text: '+'; font.pixelSize: 22; width: 36; height: 40; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter } }\n"
      "    idleActionButton: Component { Rectangle { objectName: 'micButton'; radius: 20; color: Theme.accent } }\n"
      "    recordingContent: Component { Rectangle { objectName: 'recordingBar'; color: Theme.dangerText; opacity: 0.2 } }\n"
      "    recordingActionButton: Component { Rectangle { objectName: 'recordingSend'; radius: 20; color: Theme.danger } }\n"
      "  }\n",
      420);
  EXPECT_TRUE(view->find("composerAction_idle") != nullptr);
  view->typeText("   ");
  // Spaces alone are no content, so the idle button stays until the x arrives.
  EXPECT_TRUE(view->find("composerAction_idle") != nullptr);
  view->typeText("x");
  EXPECT_TRUE(view->find("composerAction_send") != nullptr);
  view->snapshot("voice_text_composer_outlined");
  // The field still holds text here, so this also shows that recording takes precedence over the
  // send button.
  view->item("composer")->setProperty("isRecording", true);
  view->settle();
  EXPECT_TRUE(view->find("composerAction_recording") != nullptr);
  // Waits for the fade to end, so that the snapshot is not taken halfway. This is the opacity of
  // the item that holds the slot, not the 0.2 of the bar inside it.
  EXPECT_TRUE(waitUntil(
      [&] { return view->property("recordingContent", "opacity").toDouble() == 1; }, 2000));
  view->snapshot("voice_text_composer_recording");
}

}  // namespace
