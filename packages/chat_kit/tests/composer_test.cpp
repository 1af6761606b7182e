/*
 * Checks that a Markdown link in the composer's text behaves as one unit, in two layers. A table
 * feeds current and proposed values straight to keepLinksWhole, and a fixture then types the same
 * text into a real TextArea wired to a ComposerTextController and drives it with key presses. Both
 * layers use the same link, so positions 2, 6 and 20 mean the same in each.
 */
#include "chat_kit/composer/composer_text_controller.h"
#include "chat_view_fixture.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace {

struct KeepCase {
  const char* name;
  ComposerValue current;
  ComposerValue proposed;
  // Expected result: equal to proposed when the edit or caret move is allowed, otherwise the
  // corrected text and caret.
  ComposerValue kept;
};

// "a [Doc](https://a/b) z": "[" at 2, the label's "]" at 6, the link ends at 20.
const QString kText = "a [Doc](https://a/b) z";

TEST(ComposerKeepsLinksWhole, FollowsTheDeletionAndCaretRules) {
  // Position 6, just before "]", is the last caret stop in the label; 7 to 19 are hidden. Moving
  // right from 6 to 7 gives 20, moving left from 20 to 19 gives 6, and with no earlier caret (-1)
  // position 12 goes to 20.
  const KeepCase cases[] = {
      {"backspace after the link",
       {kText, 20, 20},
       {"a [Doc](https://a/b z", 19, 19},
       {"a  z", 2, 2}},
      {"delete before the link", {kText, 2, 2}, {"a Doc](https://a/b) z", 2, 2}, {"a  z", 2, 2}},
      {"backspace in the label",
       {kText, 6, 6},
       {"a [Do](https://a/b) z", 5, 5},
       {"a [Do](https://a/b) z", 5, 5}},
      {"a selection from a word into the label",
       {kText, 1, 1},
       {"oc](https://a/b) z", 0, 0},
       {" z", 0, 0}},
      {"a selection holding the whole link", {kText, 0, 0}, {"z", 0, 0}, {"z", 0, 0}},
      {"clearing", {kText, 22, 22}, {"", 0, 0}, {"", 0, 0}},
      {"typing over a selection",
       {kText, 0, 0},
       {"a [Doc](https:X z", 16, 16},
       {"a [Doc](https:X z", 16, 16}},
      {"caret right into the hidden part", {kText, 6, 6}, {kText, 7, 7}, {kText, 20, 20}},
      {"caret left into the hidden part", {kText, 20, 20}, {kText, 19, 19}, {kText, 6, 6}},
      {"caret put into the hidden part", {kText, -1, -1}, {kText, 12, 12}, {kText, 20, 20}},
      {"caret at the label's end stays", {kText, 5, 5}, {kText, 6, 6}, {kText, 6, 6}},
  };
  // EXPECT lets later rows run after a mismatch, and the name tells which row failed.
  for (const auto& c : cases)
    EXPECT_EQ(ComposerTextController::keepLinksWhole(c.current, c.proposed), c.kept) << c.name;
}

class ComposerField : public ChatViewFixture {
protected:
  void SetUp() override {
    ChatViewFixture::SetUp();
    view = QmlView::fromText(
        "import QtQuick\nimport QtQuick.Controls\nimport Tarvo.ChatKit\n"
        "Item {\n  width: 500; height: 120\n"
        "  TextArea { id: field; objectName: 'field'; anchors.fill: parent; focus: true; font.pixelSize: 16 }\n"
        "  ComposerTextController { objectName: 'controller'; textArea: field }\n}\n",
        {}, engine.get());
    ASSERT_TRUE(view->root());
    view->show();
    field = view->item("field");
    // Key presses reach the field only while it has active focus.
    field->forceActiveFocus();
    view->settle();
    view->typeText(kText);
    view->settle();
    // Typing must leave the link intact; a failure here skips the test body.
    ASSERT_EQ(text(), kText);
  }
  QString text() const { return field->property("text").toString(); }
  int caret() const { return field->property("cursorPosition").toInt(); }
  void press(Qt::Key key, int times = 1, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    for (int i = 0; i < times; ++i) view->pressKey(key, modifiers);
    view->settle();
  }
  QQuickItem* field = nullptr;
};

TEST_F(ComposerField, BackspaceAfterTheLinkRemovesAllOfIt) {
  press(Qt::Key_End);
  // End puts the caret at 22; two steps left pass "z" and the space.
  press(Qt::Key_Left, 2);
  ASSERT_EQ(caret(), 20);
  press(Qt::Key_Backspace);
  EXPECT_EQ(text(), "a  z");
  EXPECT_EQ(caret(), 2);
}

TEST_F(ComposerField, DeleteBeforeTheLinkRemovesAllOfIt) {
  press(Qt::Key_Home);
  press(Qt::Key_Right, 2);
  press(Qt::Key_Delete);
  EXPECT_EQ(text(), "a  z");
  EXPECT_EQ(caret(), 2);
}

TEST_F(ComposerField, TheCaretSkipsTheHiddenPart) {
  press(Qt::Key_Home);
  press(Qt::Key_Right, 6);
  ASSERT_EQ(caret(), 6);
  press(Qt::Key_Right);
  EXPECT_EQ(caret(), 20);
  press(Qt::Key_Left);
  EXPECT_EQ(caret(), 6);
  // Backspace at the label's end edits the label; an emptied label leaves plain text.
  press(Qt::Key_Backspace, 3);
  // Three presses from 6 remove "c", "o" and "D", leaving the brackets and address.
  EXPECT_EQ(text(), "a [](https://a/b) z");
  view->snapshot("composer_link_label_removed");
}

TEST_F(ComposerField, ShowsOnlyTheLabelAndClears) {
  view->snapshot("composer_link_shown_as_label");
  // The hidden characters keep their places but take (almost) no room: the line is about as wide
  // as "a Doc z".
  EXPECT_LT(field->property("contentWidth").toReal(), 120);
  // Called by name through the meta-object, so clear must be invokable.
  QMetaObject::invokeMethod(view->find("controller"), "clear");
  view->settle();
  EXPECT_EQ(text(), "");
}

}  // namespace
