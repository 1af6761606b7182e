// The conversation list's rows come and go animated: the first page shows at once; a new
// conversation then takes its room, the rows below sliding, and fades in; an archived one fades
// before the rows under it close up, and quick changes leave every row seen in its place. A tap on
// a row closes another row's open actions.
#include "conversation/list/conversation_list_model.h"
#include "ui_kit/tests/kit_engine.h"

#include <gtest/gtest.h>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>

#include "support/async.h"
#include "support/qml_view.h"

namespace {

ConversationViewItem conversationRow(const QString& id) {
  ConversationViewItem row;
  row.id = id;
  row.title = QStringLiteral("Group ") + id;
  row.kind = ConversationKind::group;
  row.type = ConversationType::groups;
  return row;
}

class ConversationRowsView : public ::testing::Test {
protected:
  void SetUp() override { engine_ = kitEngine(); }
  void TearDown() override {
    view_.reset();
    engine_.reset();
  }
  void show(const QByteArray& list) {
    view_ =
        QmlView::fromText("import QtQuick\nimport Tarvo.UiKit\nimport Tarvo.Conversation\n" + list,
                          {{"shown", QVariant::fromValue(&rows_)}}, engine_.get());
    ASSERT_TRUE(view_ && view_->root());
    view_->showAt(400, 400);
  }
  void setRows(const QStringList& ids) {
    QList<ConversationViewItem> page;
    for (const QString& id : ids) page << conversationRow(id);
    rows_.setItems(page);
  }
  // The list's own item for a conversation (the slot the row is drawn in), while it exists.
  QQuickItem* slotOf(const QString& id) const {
    QQuickItem* content = qvariant_cast<QQuickItem*>(view_->root()->property("contentItem"));
    if (!content) return nullptr;
    for (QQuickItem* child : content->childItems())
      if (child->property("conversationId").toString() == id) return child;
    return nullptr;
  }
  // Seen in full at `y`.
  bool atRest(const QString& id, qreal y) const {
    QQuickItem* slot = slotOf(id);
    return slot && slot->y() == y && qFuzzyCompare(slot->opacity(), 1.0);
  }

  ConversationListModel rows_;
  std::unique_ptr<QQmlEngine> engine_;
  std::unique_ptr<QmlView> view_;
};

TEST_F(ConversationRowsView, ANewRowTakesItsRoomAndFadesInAndALeavingRowFadesBeforeTheRowsCloseUp) {
  // Slower than the program's 300 ms, so that a loaded machine still sees the rows on their way.
  ASSERT_NO_FATAL_FAILURE(
      show("ConversationsList { required property var shown; model: shown;"
           " width: 400; height: 400; desktop: true; spacing: 0; rowDuration: 2000 }"));
  constexpr qreal full = 64;
  setRows({"g1", "g2"});
  ASSERT_TRUE(waitUntil([&] { return slotOf("g1") && slotOf("g2"); }));
  EXPECT_TRUE(atRest("g1", 0) && atRest("g2", full)) << "the first page shows at once";
  ASSERT_TRUE(waitUntil([&] { return view_->root()->property("filled").toBool(); }));

  setRows({"g1", "g3", "g2"});
  ASSERT_TRUE(waitUntil([&] { return slotOf("g3") != nullptr; }));
  EXPECT_LT(slotOf("g3")->opacity(), 1.0) << "a new row is not seen before it has its room";
  EXPECT_LT(slotOf("g2")->y(), 2 * full) << "the row below slides, it does not jump";
  EXPECT_TRUE(waitUntil([&] { return atRest("g3", full) && atRest("g2", 2 * full); }, 10000));

  const QPointer<QQuickItem> leaving = slotOf("g3");
  setRows({"g1", "g2"});
  view_->settle();
  ASSERT_TRUE(leaving);
  EXPECT_TRUE(leaving->isVisible() && leaving->opacity() > 0)
      << "a leaving row stays while it goes";
  EXPECT_GT(slotOf("g2")->y(), full) << "the rows under it wait for it";
  EXPECT_TRUE(waitUntil([&] { return !leaving || leaving->opacity() == 0; }, 10000));
  EXPECT_TRUE(waitUntil([&] { return atRest("g2", full); }, 10000)) << "the rows closed up";
}

// Changes that come faster than the rows move (a conversation leaving and coming back on top,
// others moving meanwhile) end with every row seen in its place, the list at its top, and no page
// asked for by a list that nobody scrolled.
TEST_F(ConversationRowsView, RowsChangingFasterThanTheyMoveEndSeenInTheirPlaces) {
  ASSERT_NO_FATAL_FAILURE(
      show("ConversationsList { required property var shown; model: shown;"
           " width: 400; height: 400; desktop: true; spacing: 0; paged: true }"));
  setRows({"g1", "g2", "g3", "g4"});
  ASSERT_TRUE(waitUntil([&] { return view_->root()->property("filled").toBool(); }));
  const QList<QStringList> burst{
      {"g1", "g2", "g3"},       {"g4", "g1", "g2", "g3"}, {"g2", "g4", "g1", "g3"}, {"g4", "g3"},
      {"g1", "g4", "g2", "g3"}, {"g3", "g1", "g2"},       {"g4", "g1", "g2", "g3"}};
  for (const QStringList& rows : burst) {
    setRows(rows);
    view_->settle();
  }
  const QStringList& last = burst.constLast();
  EXPECT_TRUE(waitUntil(
      [&] {
        for (int i = 0; i < last.size(); ++i)
          if (!atRest(last[i], i * 64)) return false;
        return true;
      },
      10000));
  QObject* list = view_->root();
  EXPECT_EQ(list->property("contentY").toReal(), list->property("originY").toReal());
  EXPECT_EQ(list->property("originY").toReal(), 0);
  QQuickItem* footer = view_->item("loadMoreFooter");
  ASSERT_NE(footer, nullptr);
  EXPECT_EQ(footer->property("loadState").toString(), "idle");
}

// One row's actions are open; a tap on another row closes them as it opens that row.
TEST_F(ConversationRowsView, ATapOnAnotherRowClosesTheOpenActions) {
  setRows({"g1", "g2"});
  ASSERT_NO_FATAL_FAILURE(show(
      "ConversationsList { required property var shown; model: shown; width: 400; height: 400;"
      " swipeActions: true; property var taps: []; onRowTapped: (id) => taps = taps.concat([id]) }"));
  ASSERT_TRUE(waitUntil([&] { return slotOf("g1") && slotOf("g2"); }));
  QObject* list = view_->root();
  list->setProperty("openRowId", QStringLiteral("g1"));
  view_->settle();
  ASSERT_TRUE(view_->click(slotOf("g2")));
  EXPECT_TRUE(
      waitUntil([&] { return list->property("taps").toStringList() == QStringList{"g2"}; }));
  EXPECT_EQ(list->property("openRowId").toString(), QString()) << "the first row's actions closed";
}

}  // namespace
