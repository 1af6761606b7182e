// The message components on screen (offscreen): the poll card, the create-poll sheet, the forward
// sheet, the reactions and readers sheets, the pinned bar, the hover toolbar and the emoji picker.
#include "chat_kit/tests/chat_view_fixture.h"
#include "conversation/components/message_components.h"
#include "conversation/rows/chat_rows.h"
#include "localization/translations.h"
#include "ui_kit/theme/theme.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <memory>

#include "support/async.h"
#include "support/qml_view.h"

namespace {

// Runs the chat's QML components in a window and checks them from outside: tests find items by
// object name, click and type, then read properties, texts and geometry back. show() builds the
// view from a QML snippet and sets `view`, which the other helpers read, so it has to come before
// them. Where a test needs to see what a component reports, the snippet's `root` item records it
// in lists and counters that rootValue() reads. Changes that take time, such as fades, popups and
// promise callbacks, are polled with waitUntil() instead of being read at once.
class Components : public ChatViewFixture {
protected:
  // `body` is placed in an Item of the given size that the test reads as `root`.
  void show(const QByteArray& body, const QVariantMap& properties = {}, int width = 460,
            int height = 640) {
    // The imports are put in front of the body, so a body starts directly with its root element.
    // The properties go in together with the text because a `required property` must have its
    // value when the object is created; setting it afterwards would be too late.
    view =
        QmlView::fromText("import QtQuick\nimport Tarvo.UiKit\nimport Tarvo.Conversation\n" + body,
                          properties, engine.get());
    // The ASSERT macros need a function that returns void, so show() hands nothing back and leaves
    // its result in `view`.
    ASSERT_TRUE(view->root());
    view->window()->resize(width, height);
    // The snippets' root items declare no size, and an Item without one is 0 by 0. Without these
    // two lines, `anchors.fill: parent` and `width: parent.width` inside the body would give the
    // component no room.
    view->root()->setProperty("width", width);
    view->root()->setProperty("height", height);
    view->show();
    view->settle();
  }
  // The name must match a property declared on the snippet's root item. An unknown name gives an
  // invalid QVariant, which reads as 0 or as an empty list.
  QVariant rootValue(const char* name) const { return view->root()->property(name); }
  bool clickAccessible(const QString& objectName) {
    view->settle();
    return view->click(objectName);
  }
};

// The option ids 2, 4 and 7 differ from their positions 0, 1 and 2, so mixing up id and index
// shows in a test. The votes 1, 4 and 3 add up to 8 while the number of voters is 5; the bars are
// measured against the 8. The counts stay the same whatever `mine` holds, so a test that casts a
// vote changes them itself.
PollEntity lunchPoll(bool multiple, const QList<qint64>& mine,
                     const std::optional<QDateTime>& closedAt = {}) {
  PollEntity poll;
  poll.question = QStringLiteral("Where do we eat on Friday?");
  poll.multiple = multiple;
  poll.myVotes = mine;
  poll.closedAt = closedAt;
  poll.totalVoters = 5;
  poll.options = {PollOptionEntity{2, "Pizza place", 1, {"Bob"}, {"bob"}},
                  PollOptionEntity{4, "Sushi bar", 4, {}, {}},
                  PollOptionEntity{7, "Canteen", 3, {}, {}}};
  return poll;
}

// One call of voteAction becomes one entry, its ids joined by commas, so "4,2" is a single call
// with two ids and not two calls. The list is replaced through concat() instead of being changed
// in place, which is what makes QML notice a new value.
const QByteArray pollCardQml =
    "Item {\n  id: root\n  required property var poll\n  property var votes: []\n"
    "  property int closes: 0\n"
    "  PollCard {\n    objectName: 'card'\n    width: 360\n    poll: root.poll\n    canClose: true\n"
    "    voteAction: (ids) => root.votes = root.votes.concat([ids.join(',')])\n"
    "    closeAction: () => root.closes += 1\n  }\n}\n";

TEST_F(Components, ThePollCardHandsTheWholeNewChoiceAndCloses) {
  show(pollCardQml, {{"poll", QVariant::fromValue(lunchPoll(true, {4, 2}))}});
  EXPECT_EQ(view->text("pollQuestion"), "Where do we eat on Friday?");
  EXPECT_TRUE(view->property("pollHint", "visible").toBool());
  EXPECT_TRUE(view->property("pollClose", "visible").toBool());
  EXPECT_EQ(view->text("pollVoters"), "5 people voted");
  view->snapshot("poll_card_multiple");
  ASSERT_TRUE(view->click("pollOption_7"));
  ASSERT_TRUE(view->click("pollOption_4"));
  // The snippet records the votes but does not change the poll, so both taps start from the choice
  // 4, 2. Tapping 7 adds it at the end and gives "4,2,7"; tapping 4 takes it out and gives "2",
  // not "2,7", because the first tap was not kept by the card.
  EXPECT_EQ(rootValue("votes").toStringList(), (QStringList{"4,2,7", "2"}));
  ASSERT_TRUE(view->click("pollClose"));
  EXPECT_EQ(rootValue("closes").toInt(), 1);
}

// The snippet sets `canClose: true` here too, so the hidden close button shows that a poll with a
// closing time no longer offers to close, whatever the rights of the member.
TEST_F(Components, AClosedPollShowsItsResultsAndIgnoresTaps) {
  show(pollCardQml,
       {{"poll", QVariant::fromValue(lunchPoll(false, {4}, QDateTime::currentDateTime()))}});
  EXPECT_EQ(view->text("pollHeader"), "Poll closed");
  EXPECT_FALSE(view->property("pollHint", "visible").toBool());
  EXPECT_FALSE(view->property("pollClose", "visible").toBool());
  view->snapshot("poll_card_closed");
  // The result of the click is left unchecked, because a closed option may or may not take the
  // tap. What counts is that no vote reaches the host.
  view->click("pollOption_7");
  EXPECT_TRUE(rootValue("votes").toStringList().isEmpty());
}

TEST_F(Components, AVoteMovesTheKeptBarsToTheirNewShares) {
  show(pollCardQml, {{"poll", QVariant::fromValue(lunchPoll(false, {}))}});
  QQuickItem* option = view->item("pollOption_2");
  ASSERT_TRUE(option);
  const QList<QQuickItem*> bars = itemsNamed(option, "pollBar");
  ASSERT_EQ(bars.size(), 1);
  QQuickItem* bar = bars.first();
  // The bar's parent is the full track, so a share of the votes can be checked as a fraction of
  // that width without knowing the card's inner margins.
  const double track = bar->parentItem()->width();
  EXPECT_NEAR(bar->width(), track / 8, 0.5);  // 1 of 8 votes
  // The member's vote as the conversation view hands the card back: Pizza now has 2 of 9.
  PollEntity voted = lunchPoll(false, {2});
  // Both numbers of the share change: Pizza goes from 1 to 2 votes and the sum from 8 to 9. The
  // bar therefore has to grow from 0.125 to about 0.222 of the track; on a 300 px track that is
  // from 37.5 to 66.7 px.
  voted.options[0].votes = 2;
  // The poll is replaced as a whole value. The checks that follow depend on their order: the row's
  // identity and the still short bar are read straight after the change, before waitUntil() gives
  // the animation time to reach its end.
  view->root()->setProperty("poll", QVariant::fromValue(voted));
  EXPECT_EQ(view->item("pollOption_2"), option);  // the same row, not a new one
  EXPECT_LT(bar->width(), track * 2 / 9 - 0.5);   // it moves from where it was
  EXPECT_TRUE(waitUntil([&] { return std::abs(bar->width() - track * 2 / 9) < 0.5; }));
}

// The sheets are given an action as the router gives one: `call` starts it, `finished` answers.
const QByteArray fakeAction =
    "  QtObject {\n    id: action\n    property var calls: []\n    signal finished(var result)\n"
    "    function call(value) { calls = calls.concat([value]) }\n  }\n";

// Walks the sheet through one full round: fill, reorder, publish, fail. The fake action records
// the call but does not answer by itself, so the sheet stays in its publishing state until the
// test emits `finished`.
TEST_F(Components, TheCreatePollSheetPublishesTheFilledOptionsAndComesBackAfterAFailure) {
  show("Item {\n  id: root\n  property alias action: action\n" + fakeAction +
           "  CreatePollSheet {\n    id: sheet\n    objectName: 'sheet'\n    anchors.fill: parent\n"
           "    conversationTitle: 'Design review'\n    onCreate: action\n  }\n}\n",
       {}, 460, 720);
  QObject* sheet = view->find("sheet");
  ASSERT_TRUE(sheet);
  EXPECT_EQ(view->text("pollSheetTitle"), "New poll in Design review");
  EXPECT_FALSE(sheet->property("canPublish").toBool());
  view->item("pollQuestionField")->setProperty("text", "  Lunch?  ");
  // The counter takes the text as typed, blanks included: two before, six for "Lunch?" and two
  // after make 10. The blanks go away later, in the published question.
  EXPECT_EQ(view->text("pollQuestionCounter"), "10 / 300");
  // Two empty fields: the crosses are inert until a third field comes.
  EXPECT_FALSE(view->property("pollOption_remove_0", "live").toBool());
  ASSERT_TRUE(view->click("pollAddOption"));
  EXPECT_TRUE(view->property("pollOption_remove_0", "live").toBool());
  // With three rows the first has nowhere to go up and the last, index 2, nowhere to go down, so
  // these two arrows stay inert although the crosses have come alive.
  EXPECT_FALSE(view->property("pollOption_up_0", "live").toBool());
  EXPECT_FALSE(view->property("pollOption_down_2", "live").toBool());
  for (int i = 0; i < 3; ++i) {
    QQuickItem* field = view->item(QString("pollOptionField_%1").arg(i));
    ASSERT_TRUE(field);
    // typeText() is not told which field to fill, so the focus has to be moved to the wanted field
    // first.
    field->forceActiveFocus();
    view->typeText(i == 0 ? " Pizza " : (i == 1 ? "" : "Sushi"));
  }
  // Three fields hold " Pizza ", nothing and "Sushi". Two filled options are enough to publish;
  // the blank one between them does not block it.
  EXPECT_TRUE(sheet->property("canPublish").toBool());
  // The second row moved up takes its text along.
  ASSERT_TRUE(view->click("pollOption_up_2"));
  // The fields were " Pizza ", "", "Sushi". Moving index 2 up swaps it with the blank one, so
  // "Sushi" is now at index 1 and the blank at index 2.
  EXPECT_EQ(view->text("pollOptionField_1"), "Sushi");
  ASSERT_TRUE(view->click("pollToggle_closeAutomatically"));
  ASSERT_TRUE(view->click("pollCloseChip_week"));
  // The switch, the chip and the button have finished their changes before the picture.
  ASSERT_TRUE(
      waitUntil([&] { return view->property("pollPublish", "opacity").toDouble() == 1.0; }));
  QQuickItem* toggle = view->item("pollToggle_closeAutomatically");
  ASSERT_TRUE(toggle);
  const QList<QQuickItem*> thumbs = itemsNamed(toggle, "switchThumb");
  const QList<QQuickItem*> tracks = itemsNamed(toggle, "switchTrack");
  ASSERT_EQ(thumbs.size(), 1);
  ASSERT_EQ(tracks.size(), 1);
  QQuickItem* thumb = thumbs.first();
  const QColor accent = Theme::instance().accent();
  // A switch that is on has its thumb resting 2 px short of its parent's right edge: in a parent
  // 40 px wide, a thumb of 20 px would stop at x = 18. The exact comparisons hold once the
  // animations have ended, so the picture does not catch a half-moved thumb or a blended colour.
  ASSERT_TRUE(waitUntil([&] {
    return thumb->x() == thumb->parentItem()->width() - thumb->width() - 2 &&
           tracks.first()->property("color").value<QColor>() == accent &&
           view->property("pollCloseChip_week", "color").value<QColor>() == accent;
  }));
  view->snapshot("create_poll_sheet_bottom");
  ASSERT_TRUE(view->click("pollPublish"));
  const QVariantList calls =
      view->root()->property("action").value<QObject*>()->property("calls").toList();
  ASSERT_EQ(calls.size(), 1);
  const QVariantMap input = calls.first().toMap();
  EXPECT_EQ(input.value("question").toString(), "Lunch?");
  // The options go out trimmed and without the blank row, in the order on screen after the move: "
  // Pizza " becomes "Pizza", "Sushi" follows, and the empty third field is left out.
  EXPECT_EQ(input.value("options").toStringList(), (QStringList{"Pizza", "Sushi"}));
  // The closing time depends on the clock, so the test checks that the key is there and leaves its
  // value alone.
  EXPECT_TRUE(input.contains("closesAt"));
  EXPECT_TRUE(sheet->property("publishing").toBool());
  EXPECT_TRUE(view->property("pollPublishing", "visible").toBool());
  // Publishing: a second tap does nothing.
  view->click("pollPublish");
  EXPECT_EQ(view->root()->property("action").value<QObject*>()->property("calls").toList().size(),
            1);
  // The post failed: everything entered is back to life.
  QMetaObject::invokeMethod(view->root()->property("action").value<QObject*>(), "finished",
                            Q_ARG(QVariant, false));
  // Answering with false is how the action reports a failure. The signal is emitted by its name,
  // and its `var` parameter is matched as a QVariant, which is why the argument is wrapped that
  // way.
  EXPECT_FALSE(sheet->property("publishing").toBool());
  // The field still has its outer blanks, so trimming touched just the values that were sent and
  // not what the member typed.
  EXPECT_EQ(view->text("pollOptionField_0"), " Pizza ");
  EXPECT_TRUE(sheet->property("canPublish").toBool());
}

TEST_F(Components, TheCreatePollSheetNamesItsRowButtonsAndKeepsALongQuestionToFourLines) {
  show(
      "Item {\n  CreatePollSheet {\n    objectName: 'sheet'\n    anchors.fill: parent\n"
      "    conversationTitle: 'Ops'\n  }\n}\n",
      {}, 460, 720);
  // The sheet is already on screen when the language changes, so the buttons have to take their
  // new names while they exist and not just when they are built. Translations is one instance
  // shared by the whole process, hence the change back to English below, before the texts are
  // typed.
  Translations::instance().changeLanguage("ro");
  view->settle();
  // The sheet starts with two rows, so "up" is taken from the second and "down" from the first,
  // where the arrows have somewhere to go. The remove button is inert with two rows, but a screen
  // reader must still find a name on it.
  const struct {
    const char* button;
    const char* key;
  } buttons[] = {{"pollOption_up_1", "poll_option_up"},
                 {"pollOption_down_0", "poll_option_down"},
                 {"pollOption_remove_0", "poll_option_remove"}};
  for (const auto& b : buttons) {
    QQuickItem* item = view->item(b.button);
    ASSERT_TRUE(item) << b.button;
    QAccessibleInterface* named = QAccessible::queryAccessibleInterface(item);
    ASSERT_TRUE(named) << b.button;
    EXPECT_EQ(named->text(QAccessible::Name), Translations::instance().translate(b.key))
        << b.button;
    // The comparison above would also hold if translate() handed back the bare key and the button
    // showed it. This one rules that out.
    EXPECT_NE(named->text(QAccessible::Name), QString(b.key)) << b.button;
  }
  Translations::instance().changeLanguage("en");
  view->settle();
  QQuickItem* question = view->item("pollQuestionField");
  ASSERT_TRUE(question);
  question->forceActiveFocus();
  view->typeText("One");
  // The outer box of the question field is three parents up from it, so a change in the nesting of
  // the sheet has to be followed here and in `box` below. The height is taken with one line typed,
  // as the measure for the growth later.
  const qreal oneLine = question->parentItem()->parentItem()->parentItem()->height();
  for (const char* line : {"Two", "Three", "Four", "Five", "Six"}) {
    // Shift+Return puts a line break into the question. Five breaks after "One" make the six lines
    // counted below.
    QTest::keyClick(view->window(), Qt::Key_Return, Qt::ShiftModifier);
    view->typeText(line);
  }
  view->settle();
  EXPECT_EQ(question->property("lineCount").toInt(), 6);
  QQuickItem* box = question->parentItem()->parentItem()->parentItem();
  QQuickItem* scroll = view->item("pollQuestionScroll");
  ASSERT_TRUE(scroll);
  // Four lines tall, scrolled so the caret on the sixth line is in sight.
  EXPECT_GT(box->height(), oneLine);
  // The field itself keeps the height of its six lines while the box around it stops growing. A
  // box that is lower than the field is thus the sign that the rest is reached by scrolling.
  EXPECT_LT(box->height(), question->height());
  // The caret rectangle is measured from the field's top and contentY tells how far the content is
  // scrolled, so the caret is in sight when it lies between contentY and contentY plus the visible
  // height. With lines of 20 px and 80 px in sight, the sixth line spans 100 to 120 and needs a
  // contentY of at least 40. Half a pixel is allowed for rounding.
  const QRectF caret = question->property("cursorRectangle").toRectF();
  const qreal top = scroll->property("contentY").toReal();
  EXPECT_GE(caret.top(), top - 0.5);
  EXPECT_LE(caret.bottom(), top + scroll->height() + 0.5);
  view->snapshot("create_poll_long_question");
}

TEST_F(Components, TheCreatePollSheetKeepsTenOptionsAtMost) {
  show(
      "Item {\n  CreatePollSheet {\n    objectName: 'sheet'\n    anchors.fill: parent\n"
      "    inDesktopDialog: true\n    conversationTitle: 'Ops'\n  }\n}\n",
      {}, 460, 900);
  // The sheet opens with two options, so i runs from 2 to 9 and the eight clicks bring it to ten.
  // At that point the add button goes away, and it returns as soon as one option is removed.
  for (int i = 2; i < 10; ++i) ASSERT_TRUE(view->click("pollAddOption"));
  EXPECT_FALSE(view->property("pollAddOption", "visible").toBool());
  EXPECT_FALSE(view->property("sheetHandle", "visible").toBool());
  // Ten rows are numbered from 0, so this is the last one.
  ASSERT_TRUE(view->click("pollOption_remove_9"));
  EXPECT_TRUE(view->property("pollAddOption", "visible").toBool());
  view->snapshot("create_poll_sheet_dialog");
}

TEST_F(Components, TheForwardSheetSendsThePicksInOrderAndHoldsWhileSending) {
  const QVariantList conversations{
      QVariantMap{{"id", "c2"}, {"title", "Ops"}, {"photo", ""}},
      QVariantMap{{"id", "c3"}, {"title", "Bob Brown"}, {"photo", ""}},
      QVariantMap{{"id", "c4"}, {"title", "Design team"}, {"photo", ""}}};
  show(
      "Item {\n  id: root\n  required property var conversations\n  property alias action: action\n" +
          fakeAction +
          "  ForwardMessageSheet {\n    id: sheet\n    objectName: 'sheet'\n    anchors.fill: parent\n"
          "    conversations: root.conversations\n    onForward: action\n  }\n}\n",
      {{"conversations", conversations}});
  QObject* sheet = view->find("sheet");
  EXPECT_DOUBLE_EQ(view->property("forwardSend", "opacity").toDouble(), 0.4);
  // The rows stand in the order c2, c3, c4 and are picked as c4, c2, c3. Sending them in list
  // order would therefore fail the check on the call below.
  for (const char* id : {"forwardRow_c4", "forwardRow_c2", "forwardRow_c3"})
    ASSERT_TRUE(view->click(id));
  // No field is given the focus here: the typed text has to reach the search on its own, even
  // right after clicks on the rows. None of the three titles contains "zzz", so the list is empty
  // while the picks remain chosen.
  view->typeText("zzz");
  EXPECT_TRUE(view->property("forwardEmpty", "visible").toBool());
  view->item("forwardSearch")->setProperty("text", "");
  view->settle();
  view->snapshot("forward_sheet");
  ASSERT_TRUE(view->click("forwardSend"));
  QObject* action = view->root()->property("action").value<QObject*>();
  ASSERT_EQ(action->property("calls").toList().size(), 1);
  // The picks outlived the search that hid their rows, and they go out as one list of ids in the
  // order of the taps.
  EXPECT_EQ(action->property("calls").toList().first().toStringList(),
            (QStringList{"c4", "c2", "c3"}));
  // The fake action leaves the call unanswered, so the sheet remains in this state for the rest of
  // the test.
  EXPECT_TRUE(sheet->property("sending").toBool());
  // Rows and the button are inert while sending.
  view->click("forwardRow_c2");
  EXPECT_EQ(sheet->property("selectedIds").toStringList(), (QStringList{"c4", "c2", "c3"}));
  view->click("forwardSend");
  EXPECT_EQ(action->property("calls").toList().size(), 1);
}

TEST_F(Components, TheForwardSheetLabelsItsButtonWithTheCount) {
  const QVariantList conversations{QVariantMap{{"id", "c2"}, {"title", "Ops"}}};
  show(
      "Item {\n  id: root\n  required property var conversations\n"
      "  ForwardMessageSheet {\n    objectName: 'sheet'\n    anchors.fill: parent\n"
      "    conversations: root.conversations\n  }\n}\n",
      {{"conversations", conversations}});
  QObject* sheet = view->find("sheet");
  // The count comes from the chosen ids and not from the rows: c9 and c7 are not among the
  // conversations, yet the label has to say 3.
  sheet->setProperty("selectedIds", QStringList{"c2", "c9", "c7"});
  view->settle();
  EXPECT_EQ(view->property("forwardSend", "opacity").toDouble(), 1.0);
  // The label has no object name to look for, so it is found as the button's child that has a
  // `text` property. For a child without one, property() gives an invalid value and the child is
  // passed over.
  QObject* label = nullptr;
  for (QObject* o : view->item("forwardSend")->children())
    if (o->property("text").isValid()) label = o;
  ASSERT_TRUE(label);
  EXPECT_EQ(label->property("text").toString(), "Send (3)");
  sheet->setProperty("selectedIds", QStringList{});
  view->settle();
  EXPECT_EQ(label->property("text").toString(), "Send");
}

TEST_F(Components, ThePinnedBarWalksThePinsAndWraps) {
  const QVariantList pins{QVariantMap{{"id", "m3"}, {"preview", "Third"}},
                          QVariantMap{{"id", "m2"}, {"preview", "Second"}},
                          QVariantMap{{"id", "m1"}, {"preview", "First"}}};
  show(
      "Item {\n  id: root\n  required property var pins\n  property var opened: []\n"
      "  property var unpinned: []\n"
      "  PinnedMessagesBar {\n    objectName: 'bar'\n    width: parent.width\n    pinned: root.pins\n"
      "    openAction: (id) => root.opened = root.opened.concat([id])\n"
      "    unpinAction: (id) => root.unpinned = root.unpinned.concat([id])\n  }\n}\n",
      {{"pins", pins}}, 460, 80);
  // The label is read before the click, because a tap opens the pin that is shown and then moves
  // on to the next. With three pins the first tap opens m3 and shows 2 of 3, the third opens m1
  // and wraps, and the fourth opens m3 again.
  QStringList labels;
  for (int i = 0; i < 4; ++i) {
    labels << view->text("pinnedLabel");
    if (i == 0) view->snapshot("pinned_bar");
    ASSERT_TRUE(view->click("bar"));
  }
  EXPECT_EQ(labels, (QStringList{"Pinned message 1 of 3", "Pinned message 2 of 3",
                                 "Pinned message 3 of 3", "Pinned message 1 of 3"}));
  EXPECT_EQ(rootValue("opened").toStringList(), (QStringList{"m3", "m2", "m1", "m3"}));
  // The unpin button does not also jump.
  ASSERT_TRUE(view->click("pinnedUnpin"));
  // Four taps from index 0 over three pins end at 4 mod 3 = 1, so the bar shows m2 and that is the
  // one unpinned.
  EXPECT_EQ(rootValue("unpinned").toStringList(), QStringList{"m2"});
  EXPECT_EQ(rootValue("opened").toStringList().size(), 4);
  // A shorter list that no longer reaches the shown place starts again at the first pin.
  view->find("bar")->setProperty("index", 2);
  view->root()->setProperty("pins", QVariantList{pins[0], pins[1]});
  view->settle();
  EXPECT_EQ(view->text("pinnedLabel"), "Pinned message 1 of 2");
  // One pin: its own label; none: no strip.
  view->root()->setProperty("pins", QVariantList{pins[0]});
  view->settle();
  EXPECT_EQ(view->text("pinnedLabel"), "Pinned message");
  view->root()->setProperty("pins", QVariantList{});
  view->settle();
  EXPECT_FALSE(view->property("bar", "visible").toBool());
  // Being hidden is not enough: an item can be invisible and still have a height that the layout
  // around it reads. With no pins the bar gives its space back as well.
  EXPECT_EQ(view->property("bar", "height").toDouble(), 0.0);
}

// Moving on to the next pin, the shown block fades in as the one it replaces fades out, and the
// leaving one ends unseen.
TEST_F(Components, ThePinnedBarsNextPinFadesInAsTheShownOneFadesOut) {
  const QVariantList pins{QVariantMap{{"id", "m2"}, {"preview", "Second"}},
                          QVariantMap{{"id", "m1"}, {"preview", "First"}}};
  // Slower than the program's 180 ms, so that a loaded machine still sees the blocks on their way.
  show(
      "Item {\n  id: root\n  required property var pins\n"
      "  PinnedMessagesBar { objectName: 'bar'; width: parent.width; pinned: root.pins;"
      " swapDuration: 3000 }\n}\n",
      {{"pins", pins}}, 460, 80);
  QQuickItem* leaving = view->item("pinnedLeaving");
  QQuickItem* shown = view->item("pinnedText");
  ASSERT_TRUE(leaving && shown);
  EXPECT_EQ(leaving->opacity(), 0.0) << "nothing leaves before a change";
  ASSERT_TRUE(view->click("bar"));
  // The text changes at once and the fade follows. The new preview is already in the shown block,
  // while the old one lives on in the leaving block. The opacities below lie strictly between
  // their ends just while the swap is running, so nothing that waits may come between the click
  // and these checks.
  EXPECT_EQ(view->text("pinnedPreview"), "First");
  EXPECT_TRUE(QmlView::shownTexts(leaving).contains("Second")) << "the block that leaves";
  EXPECT_GT(leaving->opacity(), 0.0);
  EXPECT_LT(shown->opacity(), 1.0);
  // The limit of ten seconds leaves ample time for the swap of three seconds. Both ends are tested
  // together, because one block reaching its end says nothing about the other.
  EXPECT_TRUE(
      waitUntil([&] { return leaving->opacity() == 0.0 && shown->opacity() == 1.0; }, 10000));
}

TEST_F(Components, TenPinsShowFourMarks) {
  QVariantList pins;
  for (int i = 0; i < 10; ++i) pins << QVariantMap{{"id", QString("m%1").arg(i)}, {"preview", "p"}};
  show(
      "Item {\n  id: root\n  required property var pins\n"
      "  PinnedMessagesBar {\n    objectName: 'bar'\n    width: parent.width\n    pinned: root.pins\n    index: 7\n  }\n}\n",
      {{"pins", pins}}, 460, 80);
  // There are fewer marks than pins, so the lit mark cannot simply be the pin's own index: pin 7
  // of 0 to 9 lights mark 2 of 0 to 3. The opacities are compared as text, where a full 1.0 is
  // written as "1".
  QStringList lit;
  for (int i = 0; i < 4; ++i)
    lit << QString::number(view->property(QString("pinnedMark_%1").arg(i), "opacity").toDouble());
  EXPECT_EQ(lit, (QStringList{"0.3", "0.3", "1", "0.3"}));
  EXPECT_FALSE(view->find("pinnedMark_4"));
}

// `held` counts the holds in force: it goes up when the toolbar passes a promise and down once
// that promise resolves. moreAction keeps the `done` callback instead of calling it, so the menu
// counts as open until the test calls it. With canReact false the toolbar gets null for its react
// action, and no forward action is given at all.
const QByteArray toolbarQml =
    "Item {\n  id: root\n  required property bool canReact\n  property var reacted: []\n"
    "  property int held: 0\n  property var menuDone: null\n"
    "  MessageHoverToolbar {\n    objectName: 'toolbar'\n    x: 40; y: 300\n"
    "    myReactions: ['👍']\n"
    "    hold: (promise) => { root.held += 1; promise.then(() => root.held -= 1) }\n"
    "    reactAction: root.canReact ? ((emoji) => root.reacted = root.reacted.concat([emoji])) : null\n"
    "    replyAction: () => {}\n"
    "    moreAction: (rect, done) => root.menuDone = done\n  }\n}\n";

TEST_F(Components, TheHoverToolbarReactsPicksAndHoldsItsMenu) {
  show(toolbarQml, {{"canReact", true}});
  EXPECT_TRUE(view->property("toolbarReact_👍", "selected").toBool());
  // The tips are compared with translation keys, not with translated words. 👍 is among the
  // member's own reactions, so its tip offers to remove it, while 😂 is described by its own name.
  EXPECT_EQ(view->property("toolbarReact_👍", "tip").toString(), "remove_reaction");
  EXPECT_EQ(view->property("toolbarReact_😂", "tip").toString(), "reaction_laugh");
  view->snapshot("hover_toolbar");
  ASSERT_TRUE(view->click("toolbarReact_👍"));
  ASSERT_TRUE(view->click("toolbarAddReaction"));
  // The tap on 👍 before this took no hold; the one hold belongs to the open picker.
  EXPECT_EQ(rootValue("held").toInt(), 1);
  ASSERT_TRUE(waitUntil([&] { return view->property("emojiPicker", "opened").toBool(); }));
  view->settle();
  view->snapshot("emoji_picker");
  ASSERT_TRUE(view->click("emoji_8"));  // row two, first: 🙂
  // A promise runs its then() callback later and not inside the click, so the release has to be
  // waited for and cannot be checked directly.
  ASSERT_TRUE(waitUntil([&] { return rootValue("held").toInt() == 0; }));
  EXPECT_EQ(rootValue("reacted").toStringList(), (QStringList{"👍", "🙂"}));
  // The more button: selected and without a tooltip while its menu is open.
  ASSERT_TRUE(view->click("toolbarMore"));
  EXPECT_TRUE(view->property("toolbarMore", "selected").toBool());
  EXPECT_EQ(view->property("toolbarMore", "tip").toString(), "");
  EXPECT_EQ(rootValue("held").toInt(), 1);
  // The callback the toolbar passed to moreAction is a JavaScript function, which arrives in C++
  // as a QJSValue. Calling it tells the toolbar that the menu has closed, which ends the hold and
  // gives the button its tip back.
  QJSValue done = rootValue("menuDone").value<QJSValue>();
  ASSERT_TRUE(done.isCallable());
  done.call();
  ASSERT_TRUE(waitUntil([&] { return rootValue("held").toInt() == 0; }));
  EXPECT_FALSE(view->property("toolbarMore", "selected").toBool());
  EXPECT_EQ(view->property("toolbarMore", "tip").toString(), "more");
}

TEST_F(Components, ADismissedPickerAndAMessageWithoutReactionsChangeNothing) {
  show(toolbarQml, {{"canReact", false}});
  // Without a react action the quick reactions do not exist at all, so find() has to come back
  // empty, whereas the add button exists and is hidden. The two cases need different checks.
  EXPECT_FALSE(view->find("toolbarReact_👍"));
  EXPECT_FALSE(view->property("toolbarAddReaction", "visible").toBool());
  EXPECT_TRUE(view->property("toolbarReply", "visible").toBool());
  EXPECT_FALSE(view->property("toolbarForward", "visible").toBool());
  // The action is given to the toolbar that is already on screen, so the buttons must follow the
  // binding and not just the value they started with.
  view->root()->setProperty("canReact", true);
  view->settle();
  ASSERT_TRUE(view->click("toolbarAddReaction"));
  ASSERT_TRUE(waitUntil([&] { return view->property("emojiPicker", "opened").toBool(); }));
  view->pressKey(Qt::Key_Escape);
  // A picker closed without a choice has to resolve its promise too. If it did not, the count
  // would stay at 1 and the toolbar would go on being held with nothing open.
  ASSERT_TRUE(waitUntil([&] { return rootValue("held").toInt() == 0; }));
  EXPECT_TRUE(rootValue("reacted").toStringList().isEmpty());
}

TEST_F(Components, TheReactionsSheetListsTheChosenEmojisPeople) {
  // The count of 4 is deliberately larger than the three people listed, so that the chip's number
  // and the length of the list cannot be confused. One of the three has an empty name.
  MessageReactionEntity thumbs{"👍", 4, true, {}};
  thumbs.users.insert("bob", "Bob Brown");
  thumbs.users.insert("me", "Mia Me");
  thumbs.users.insert("ana", "");
  const MessageReactionEntity party{"🎉", 1, false, {{"bob", "Bob Brown"}}};
  show(
      "Item {\n  id: root\n  required property var reactions\n"
      "  ReactionsSheet {\n    objectName: 'sheet'\n    width: parent.width\n    reactions: root.reactions\n"
      "    initialEmoji: '👍'\n    mySsoId: 'me'\n  }\n}\n",
      {{"reactions", reactionsValue({thumbs, party})}});
  EXPECT_TRUE(view->find("reactionPerson_me"));
  QStringList order;
  for (const QVariant& p : view->property("sheet", "people").toList())
    order << p.toMap().value("label").toString();
  // The id that equals mySsoId becomes "You" and stands first, although it was inserted second.
  // The person with the empty name is not dropped but shown as "?".
  EXPECT_EQ(order, (QStringList{"You", "Bob Brown", "?"}));
  EXPECT_EQ(view->text("reactionCount_0"), "4");  // the count, not the number of people
  view->snapshot("reactions_sheet");
  ASSERT_TRUE(view->click("reactionChip_1"));
  // The second chip is 🎉 with one person, so choosing it replaces the list of three instead of
  // adding to it.
  EXPECT_EQ(view->property("sheet", "people").toList().size(), 1);
}

TEST_F(Components, ALongListOfPeopleScrollsUnderTheChipsWithinItsHeight) {
  MessageReactionEntity thumbs{"👍", 30, false, {}};
  for (int i = 0; i < 30; ++i)
    thumbs.users.insert(QString("p%1").arg(i), QString("Person %1").arg(i));
  show(
      "Item {\n  id: root\n  required property var reactions\n"
      "  ReactionsSheet {\n    objectName: 'sheet'\n    width: parent.width\n"
      "    reactions: root.reactions\n    initialEmoji: '👍'\n  }\n}\n",
      {{"reactions", reactionsValue({thumbs})}}, 460, 400);
  QQuickItem* sheet = view->item("sheet");
  QQuickItem* list = view->item("reactionPeople");
  ASSERT_TRUE(sheet && list);
  // The snippet gives the sheet a width but no height, so it sets its own: at most 0.6 of the 400
  // px window, which is 240 px for thirty people.
  EXPECT_LE(sheet->height(), 400 * 0.6);
  ASSERT_TRUE(list->property("interactive").toBool());
  // A ListView builds rows near its visible part, so the last person may not exist until the view
  // has moved to the end. The row is looked up after that.
  QMetaObject::invokeMethod(list, "positionViewAtEnd");
  view->settle();
  QQuickItem* last = view->item("reactionPerson_p29");
  ASSERT_TRUE(last);
  // The row's place is translated into the sheet's coordinates, because its own position is
  // relative to the scrolled content. It has to lie wholly between the top of the list and the
  // bottom of the sheet.
  const QRectF shown = last->mapRectToItem(sheet, QRectF(0, 0, last->width(), last->height()));
  EXPECT_GE(shown.top(), list->y());
  EXPECT_LE(shown.bottom(), sheet->height());
  // The chips stay where they are while the people scroll.
  QQuickItem* chip = view->item("reactionChip_0");
  ASSERT_TRUE(chip);
  EXPECT_GE(chip->mapToItem(sheet, QPointF(0, 0)).y(), 0);
  view->snapshot("reactions_sheet_scrolled");
}

TEST_F(Components, TheReadersSheetFollowsTheRevision) {
  // The loader answers from inside call(), so `finished` arrives before call() returns. What it
  // says depends on readsRevision: at 0 Bob and Ana have not read, and above 0 Bob has read and
  // the other list is empty. The sheet is expected to ask once at the start and once more when the
  // revision changes, which makes the two calls checked below.
  show(
      "Item {\n  id: root\n  property int calls: 0\n"
      "  QtObject {\n    id: counter\n    property int readsRevision: 0\n  }\n"
      "  QtObject {\n    id: loader\n    signal finished(var result)\n"
      "    function call() {\n      root.calls += 1\n"
      "      const bobRead = counter.readsRevision > 0\n"
      "      finished({ read: bobRead ? [{ id: 'bob', name: 'Bob Brown' }] : [],\n"
      "                 notRead: bobRead ? [] : [{ id: 'bob', name: 'Bob Brown' }, { id: 'ana', name: 'Ana Pop' }] })\n"
      "    }\n  }\n"
      "  property alias counter: counter\n"
      "  MessageReadersSheet {\n    objectName: 'sheet'\n    anchors.fill: parent\n"
      "    loadReaders: loader\n    readerCount: counter\n  }\n}\n");
  EXPECT_EQ(view->text("readBySectionTitle"), "Read by · 0");
  EXPECT_TRUE(view->property("notReadSection", "visible").toBool());
  EXPECT_EQ(view->text("notReadSectionTitle"), "Not read yet · 2");
  EXPECT_TRUE(view->property("readByNobody", "visible").toBool());
  view->snapshot("readers_sheet");
  // The pointer is kept in order to compare it after the change: the same row has to move, so a
  // list rebuilt from nothing would fail.
  QQuickItem* bob = view->item("reader_bob");
  ASSERT_TRUE(bob);
  view->root()->property("counter").value<QObject*>()->setProperty("readsRevision", 1);
  view->settle();
  EXPECT_EQ(rootValue("calls").toInt(), 2);
  EXPECT_EQ(view->text("readBySectionTitle"), "Read by · 1");
  // A section that is not needed may be gone or merely hidden, and both count as not shown.
  // Reading `visible` directly would need the item to exist.
  const auto shown = [&](const char* name) {
    QQuickItem* row = view->item(name);
    return row && row->isVisible();
  };
  EXPECT_FALSE(shown("notReadSection"));
  EXPECT_FALSE(shown("readByNobody"));
  // Bob moved over to the readers in the same row, now under the first title.
  EXPECT_EQ(view->item("reader_bob"), bob);
  QQuickItem* title = view->item("readBySection");
  ASSERT_TRUE(title);
  // The row and the title are both placed by y, so a larger y puts Bob below the title of the
  // readers.
  EXPECT_GT(bob->y(), title->y());
}

TEST_F(Components, ALongListOfReadersScrollsWithinTheSheet) {
  QVariantList notRead;
  for (int i = 0; i < 40; ++i)
    notRead << QVariantMap{{"id", QString("m%1").arg(i)}, {"name", QString("Member %1").arg(i)}};
  // `height: implicitHeight` lets the sheet choose its own height for the 41 people instead of
  // filling the window. The choice may be at most 0.75 of 600 px, which is 450 px.
  show(
      "Item {\n  id: root\n  required property var notRead\n"
      "  QtObject {\n    id: loader\n    signal finished(var result)\n"
      "    function call() { finished({ read: [{ id: 'ana', name: 'Ana Pop' }], notRead: root.notRead }) }\n  }\n"
      "  MessageReadersSheet {\n    objectName: 'sheet'\n    width: parent.width\n"
      "    height: implicitHeight\n    loadReaders: loader\n  }\n}\n",
      {{"notRead", notRead}}, 460, 600);
  QQuickItem* sheet = view->item("sheet");
  QQuickItem* list = view->item("readersList");
  ASSERT_TRUE(sheet && list);
  EXPECT_LE(sheet->height(), 600 * 0.75);
  ASSERT_TRUE(list->property("interactive").toBool());
  // The last member is far below the visible part and has no row yet, which shows that the list
  // builds its rows as they are needed. After the jump to the end the same lookup must succeed.
  EXPECT_EQ(view->item("reader_m39"), nullptr);
  QMetaObject::invokeMethod(list, "positionViewAtEnd");
  view->settle();
  QQuickItem* last = view->item("reader_m39");
  ASSERT_TRUE(last);
  const QRectF shown = last->mapRectToItem(sheet, QRectF(0, 0, last->width(), last->height()));
  EXPECT_GE(shown.top(), list->y());
  EXPECT_LE(shown.bottom(), sheet->height());
  view->snapshot("readers_sheet_scrolled");
}

TEST_F(Components, TheAttachmentSheetOffersFourKindsAndTheMenuNoCamera) {
  ChatComponents components;
  QStringList menu;
  // The menu's options are asked for directly from the C++ side, without a view. The argument
  // false leaves the camera out, while the sheet shown below offers it.
  for (const QVariant& o : components.attachmentOptions(false))
    menu << o.toMap().value("value").toString();
  EXPECT_EQ(menu, (QStringList{"media", "document", "poll"}));
  show(
      "Item {\n  id: root\n  property alias action: action\n" + fakeAction +
      "  AttachmentSheet {\n    objectName: 'sheet'\n    width: parent.width\n    onPicked: action\n  }\n}\n");
  for (const char* kind : {"media", "document", "camera", "poll"})
    EXPECT_TRUE(view->find(QString("attachOption_") + kind)) << kind;
  EXPECT_TRUE(view->property("sheetHandle", "visible").toBool());
  view->snapshot("attachment_sheet");
  QObject* action = view->root()->property("action").value<QObject*>();
  ASSERT_TRUE(view->click("attachmentClose"));
  // Closing the sheet is not a pick, so the action must not be called, not even with an empty
  // value.
  EXPECT_TRUE(action->property("calls").toList().isEmpty());
  ASSERT_TRUE(view->click("attachOption_poll"));
  EXPECT_EQ(action->property("calls").toList(), QVariantList{QString("poll")});
}

TEST_F(Components, TheTypingDotsRiseAThirdOfACycleApart) {
  show(
      "Item {\n  TypingIndicatorWidget {\n    objectName: 'typing'\n    width: 200\n"
      "    text: 'Bob Brown and Ana Pop and Cy Late and Dan Gone are typing'\n  }\n}\n",
      {}, 200, 40);
  QObject* typing = view->find("typing");
  struct Case {
    double t;
    int dot;
    double s;
  };
  // The expected values follow s = 0.5 + 0.5 · sin(2π(t − dot / 3)), where t runs from 0 to 1 over
  // a cycle. For t = 0 and dot 1 the angle is −120°, its sine is −0.8660 and s is 0.0670. Dot 1 at
  // t = 1/3 is where dot 0 was at t = 0, at 0.5. The lowest and highest points, 0 and 1, are
  // covered by dot 0 at 0.75 and 0.25.
  const QList<Case> cases{{0.0, 0, 0.5},  {0.0, 1, 0.0669873}, {0.0, 2, 0.9330127},
                          {0.25, 0, 1.0}, {1.0 / 3, 1, 0.5},   {0.75, 0, 0.0}};
  for (const Case& c : cases) {
    QVariant s;
    // `wave` is a function written in QML, so it is called by name, and its untyped arguments and
    // result travel as QVariants.
    QMetaObject::invokeMethod(typing, "wave", Q_RETURN_ARG(QVariant, s), Q_ARG(QVariant, c.t),
                              Q_ARG(QVariant, c.dot));
    EXPECT_NEAR(s.toDouble(), c.s, 1e-6) << c.t << " " << c.dot;
  }
  // The text gives way to the dots.
  EXPECT_LE(view->property("typingLine", "width").toDouble() + 24, 200.0);
  // Of the 200 px at least 24 are kept beside the line, so the text gets 176 at most. The sentence
  // with four names does not fit and has to be cut short, which `truncated` reports.
  EXPECT_TRUE(view->property("typingLine", "truncated").toBool());
}

}  // namespace

namespace {

// The post editor's lists and actions as the conversation view hands them over.
const QByteArray postHost =
    "  property var posts: []\n  property int closes: 0\n  property var removed: []\n"
    "  QtObject {\n    id: lists\n    property var pendingImageItems: []\n"
    "    property var pendingDocumentItems: []\n  }\n"
    "  property alias lists: lists\n";

TEST_F(Components, TheNewPostBoxPostsOnlyWithSomethingToPostAndClosesOnEscape) {
  show("Item {\n  id: root\n" + postHost +
           "  NewPostSheet {\n    objectName: 'editor'\n    width: 560\n    inline: true\n"
           "    title: 'Announcements'\n    images: lists\n    documents: lists\n"
           "    send: (t) => root.posts = root.posts.concat([t.subject + '|' + t.body])\n"
           "    closeAction: () => root.closes += 1\n"
           "    onDeleteImg: (id) => root.removed = root.removed.concat(['picture ' + id])\n"
           "  }\n}\n",
       {}, 640, 480);
  QObject* editor = view->find("editor");
  // No field is clicked first: the box has to put the caret into the subject by itself, and this
  // may take a moment after it is shown.
  ASSERT_TRUE(waitUntil([&] { return view->item("newPostSubject")->hasActiveFocus(); }));
  EXPECT_EQ(view->property("newPostBody", "placeholderText").toString(),
            "Write a post in Announcements…");
  // Blanks only: neither the button nor Control+Enter posts.
  view->typeText("   ");
  view->pressKey(Qt::Key_Return, Qt::ControlModifier);
  // The click is delivered even though the button is dimmed. That nothing is posted is seen from
  // the empty list, not from the result of the click.
  ASSERT_TRUE(view->click("newPostPost"));
  EXPECT_TRUE(rootValue("posts").toStringList().isEmpty());
  EXPECT_DOUBLE_EQ(view->property("newPostPost", "opacity").toDouble(), 0.4);
  view->snapshot("new_post_box_empty");

  // One picture and empty fields: posting hands over two empty texts.
  view->root()->property("lists").value<QObject*>()->setProperty(
      "pendingImageItems", QVariantList{QVariantMap{{"id", 41}, {"url", ""}}});
  view->settle();
  EXPECT_TRUE(editor->property("canPost").toBool());
  ASSERT_TRUE(view->click("postAttachmentRemove"));
  // The editor reports the id and leaves the removal to its host. This snippet just writes it
  // down, so the picture stays in the list and the post below still has something to send.
  EXPECT_EQ(rootValue("removed").toStringList(), QStringList{"picture 41"});
  view->pressKey(Qt::Key_Return, Qt::ControlModifier);
  // The three blanks typed into the subject are trimmed away, so subject and body are both empty
  // and just the separator is left. The picture alone makes the post valid.
  EXPECT_EQ(rootValue("posts").toStringList(), QStringList{"|"});
  EXPECT_EQ(rootValue("closes").toInt(), 1) << "a post closes the box";
  view->pressKey(Qt::Key_Escape);
  // The snippet counts the request to close but keeps the editor on screen, so Escape can ask a
  // second time and the count goes from 1 to 2.
  EXPECT_EQ(rootValue("closes").toInt(), 2);
}

TEST_F(Components, TheFormatButtonsWrapStepOutAndUnwrapInTheBody) {
  show("Item {\n  id: root\n" + postHost +
           "  NewPostSheet {\n    objectName: 'editor'\n    width: 460; height: 420\n"
           "    title: 'Announcements'\n    subtitle: '12 members'\n"
           "    images: lists\n    documents: lists\n"
           "    send: (t) => root.posts = root.posts.concat([t.subject + '|' + t.body])\n"
           "  }\n}\n",
       {}, 460, 420);
  EXPECT_EQ(view->text("newPostHeaderLine"), "Announcements · 12 members");
  // A body that never had the caret: the pair goes at its end.
  ASSERT_TRUE(view->click("postFormat_italic"));
  // The button inserts the opening and the closing mark together and leaves the caret between
  // them, which is why the button is active at once. A second tap with nothing in between takes
  // both marks out again.
  EXPECT_EQ(view->property("newPostBody", "text").toString(), "__");
  EXPECT_TRUE(view->property("postFormat_italic", "active").toBool());
  ASSERT_TRUE(view->click("postFormat_italic"));
  EXPECT_EQ(view->property("newPostBody", "text").toString(), "");
  view->typeText("ab");
  // One step left puts the caret between "a" and "b", so the four asterisks land there and the "x"
  // typed next falls in their middle: "a****b" becomes "a**x**b".
  view->pressKey(Qt::Key_Left);
  ASSERT_TRUE(view->click("postFormat_bold"));
  EXPECT_EQ(view->property("newPostBody", "text").toString(), "a****b");
  view->typeText("x");
  EXPECT_EQ(view->property("newPostBody", "text").toString(), "a**x**b");
  // Inside the run a tap steps out, so what follows is plain.
  ASSERT_TRUE(view->click("postFormat_bold"));
  EXPECT_FALSE(view->property("postFormat_bold", "active").toBool());
  view->typeText("y");
  // Stepping out moved the caret past the closing asterisks without changing the text, so "y"
  // comes after them and before "b".
  EXPECT_EQ(view->property("newPostBody", "text").toString(), "a**x**yb");
  view->settle();
  view->snapshot("new_post_sheet");
  ASSERT_TRUE(view->click("newPostSend"));
  EXPECT_EQ(rootValue("posts").toStringList(), QStringList{"|a**x**yb"});
}

TEST_F(Components, TheDesktopBarOpensTheBoxAndReportsEachHeight) {
  // The bar writes its height into the model's composerHeight, which starts at 0. A value of 68
  // therefore shows that the bar has reported and is not just the starting value.
  show("Item {\n  id: root\n" + postHost +
           "  property int folded: 0\n"
           "  QtObject { id: model; property real composerHeight: 0 }\n"
           "  property alias model: model\n"
           "  Item {\n    width: 900; height: 600\n"
           "    DesktopNewPostWidget {\n      chatModel: model\n      title: 'Announcements'\n"
           "      images: lists\n      documents: lists\n"
           "      closedAction: () => root.folded += 1\n    }\n  }\n}\n",
       {}, 900, 600);
  QObject* model = view->root()->property("model").value<QObject*>();
  ASSERT_TRUE(waitUntil([&] { return model->property("composerHeight").toReal() == 68; }))
      << model->property("composerHeight").toReal();
  view->snapshot("new_post_bar");
  ASSERT_TRUE(view->click("newPostButton"));
  ASSERT_TRUE(waitUntil([&] { return model->property("composerHeight").toReal() > 200; }));
  const qreal open = model->property("composerHeight").toReal();
  // The body grows line by line, and the report follows.
  view->item("newPostBody")->forceActiveFocus();
  for (int i = 0; i < 5; ++i) {
    view->typeText("line");
    // In the body a plain Return makes a new line, so the post is not sent while the text grows.
    view->pressKey(Qt::Key_Return);
  }
  ASSERT_TRUE(waitUntil([&] { return model->property("composerHeight").toReal() > open; }));
  view->snapshot("new_post_box_grown");
  ASSERT_TRUE(view->click("newPostCancel"));
  // The host hears of the folding once, through closedAction, while the height on its way back to
  // 68 is waited for separately.
  EXPECT_EQ(rootValue("folded").toInt(), 1);
  ASSERT_TRUE(waitUntil([&] { return model->property("composerHeight").toReal() == 68; }));
  // Opened again, the box starts empty.
  ASSERT_TRUE(view->click("newPostButton"));
  // The body is looked up anew after the second opening, and item() gives null until it is there.
  ASSERT_TRUE(waitUntil([&] { return view->item("newPostBody") != nullptr; }));
  EXPECT_EQ(view->property("newPostBody", "text").toString(), "");
}

TEST_F(Components, TheNarrowButtonKeepsItsOwnHeightFreeAndTaps) {
  show(
      "Item {\n  id: root\n  property int taps: 0\n"
      "  QtObject { id: model; property real composerHeight: 0 }\n"
      "  property alias model: model\n"
      "  Item {\n    width: 400; height: 600\n"
      "    NewPostButtonWidget { objectName: 'fab'; chatModel: model; tapAction: () => root.taps += 1 }\n"
      "  }\n}\n",
      {}, 400, 600);
  QObject* model = view->root()->property("model").value<QObject*>();
  const qreal size = view->property("fab", "size").toReal();
  const qreal gap = view->property("fab", "gap").toReal();
  // The reported height is the button with one gap on either side: a size of 56 and a gap of 16
  // would make 88. Both are read from the widget, so a change of its measures does not break the
  // test.
  ASSERT_TRUE(
      waitUntil([&] { return model->property("composerHeight").toReal() == size + 2 * gap; }));
  ASSERT_TRUE(view->click("newPostFab"));
  ASSERT_TRUE(waitUntil([&] { return rootValue("taps").toInt() == 1; }));
  view->snapshot("new_post_button");
}

}  // namespace

namespace {

// While a voice message records, the send button's halo follows the input level, clamped to 0..1,
// out to 1.45 times the button and back; its ring keeps growing out and starting again.
TEST_F(Components, TheRecordingSendButtonsHaloFollowsTheLevelAndItsRingPulses) {
  show(
      "Item { id: root; property int sent: 0\n"
      "  RecordingSendButton { objectName: 'send'; x: 100; y: 100; width: 40; height: 40;"
      " level: 0; action: () => root.sent++ } }");
  QQuickItem* send = view->item("send");
  QQuickItem* halo = view->item("recordingHalo");
  QQuickItem* ring = view->item("recordingPulse");
  ASSERT_TRUE(send && halo && ring);
  // The halo moves to its width over time, so a level is checked by waiting for the width it
  // should settle at.
  const auto haloAt = [&](qreal width) {
    return waitUntil([&] { return qFuzzyCompare(halo->width(), width); }, 5000);
  };
  EXPECT_TRUE(haloAt(40));
  // The widths follow 40 · (1 + 0.45 · level): level 1 gives 58 and 0.5 gives 49. Level 3 is cut
  // to 1 and −1 to 0, which gives 58 and 40. The 3 comes after the 0.5 so that the halo has to
  // travel out to 58 again; straight after the 1 it would already be there.
  const struct {
    double level;
    qreal halo;
  } levels[] = {{1.0, 58}, {0.5, 49}, {3.0, 58}, {-1.0, 40}};
  for (const auto& step : levels) {
    SCOPED_TRACE(step.level);
    send->setProperty("level", step.level);
    EXPECT_TRUE(haloAt(step.halo)) << halo->width();
  }
  // The two waits depend on their order. Once the ring has been wider than 56 px, finding it below
  // 44 px means that it started over; a narrow ring seen first would prove nothing.
  EXPECT_TRUE(waitUntil([&] { return ring->width() > 40 * 1.4; }, 10000)) << "the ring grows";
  EXPECT_TRUE(waitUntil([&] { return ring->width() < 40 * 1.1; }, 10000)) << "and starts again";
  ASSERT_TRUE(view->click(send));
  EXPECT_EQ(rootValue("sent").toInt(), 1);
}

}  // namespace
