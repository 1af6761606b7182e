// The conversation screens' lists keep the items of the rows that stay while their rows change:
// the members, the people offered for a mention and the call history, handed a new list with a
// row changed and one more, and the conversation list, scrolled, given a new page of the same
// conversations: the items shown (and so their state) are the same objects, in the same place.
#include "conversation/list/conversation_list_model.h"
#include "ui_kit/tests/kit_engine.h"

#include <gtest/gtest.h>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>

#include "support/qml_view.h"

namespace {

class KeptRowsView : public ::testing::Test {
protected:
  void SetUp() override { engine_ = kitEngine(); }
  void TearDown() override {
    view_.reset();
    engine_.reset();
  }
  void show(const QByteArray& body, const QVariantMap& properties = {}) {
    view_ =
        QmlView::fromText("import QtQuick\nimport Tarvo.UiKit\nimport Tarvo.Conversation\n" + body,
                          properties, engine_.get());
    ASSERT_TRUE(view_ && view_->root());
    view_->showAt(400, 300);
  }

  std::unique_ptr<QQmlEngine> engine_;
  std::unique_ptr<QmlView> view_;
};

QVariantMap keptMember(const QString& id, const QString& name) {
  return {{"ssoId", id},    {"name", name},  {"email", id + "@example.com"},
          {"photoUrl", ""}, {"isMe", false}, {"role", "member"}};
}

QVariantMap keptCall(const QString& id, const QString& title, const QString& outcome) {
  return {{"id", id},           {"title", title}, {"outcome", outcome},
          {"avatar", "person"}, {"textKey", ""},  {"date", "10:00"}};
}

struct ListCase {
  const char* name;
  QByteArray qml;        // the list
  const char* property;  // the property its rows are handed in
  QVariantList before;
  QVariantList after;  // the same rows, the kept one changed, and one more
  QString keptItem;    // the objectName of the kept row's item
};

class KeptRowsOfAList : public KeptRowsView, public ::testing::WithParamInterface<ListCase> {};

// The row item of a row that stays is the same object after the change, showing the change.
TEST_P(KeptRowsOfAList, TheItemOfARowThatStaysIsKeptAndShowsItsChange) {
  const ListCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(show(c.qml, {{c.property, c.before}}));
  QPointer<QQuickItem> kept = view_->item(c.keptItem);
  ASSERT_TRUE(kept) << c.keptItem.toStdString();
  view_->root()->setProperty(c.property, c.after);
  view_->settle();
  ASSERT_TRUE(kept) << "the kept row's item was destroyed";
  EXPECT_EQ(view_->item(c.keptItem), kept.data()) << "the kept row has a new item";
  EXPECT_TRUE(view_->shownTexts().contains(QStringLiteral("Ana Changed")))
      << view_->shownTexts().join(u'|').toStdString();
  EXPECT_TRUE(view_->warnings().isEmpty()) << view_->warnings().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Lists, KeptRowsOfAList,
    ::testing::Values(ListCase{"Members",
                               "ChatMembersListWidget { width: 400 }",
                               "members",
                               {keptMember("ana", "Ana"), keptMember("bob", "Bob")},
                               {keptMember("ana", "Ana Changed"), keptMember("bob", "Bob"),
                                keptMember("cy", "Cy")},
                               "memberRow_ana"},
                      ListCase{"MentionSuggestions",
                               "MentionSuggestionsWidget { width: 400 }",
                               "suggestions",
                               {QVariantMap{{"ssoId", "ana"}, {"name", "Ana"}},
                                QVariantMap{{"ssoId", "bob"}, {"name", "Bob"}}},
                               {QVariantMap{{"ssoId", "ana"}, {"name", "Ana Changed"}},
                                QVariantMap{{"ssoId", "bob"}, {"name", "Bob"}},
                                QVariantMap{{"name", "everyone"}}},
                               "mentionSuggestion"},
                      ListCase{
                          "CallHistory",
                          "CallsTabPage { loading: false; width: 400; height: 300 }",
                          "rows",
                          {keptCall("c1", "Ana", "missed"), keptCall("c2", "Bob", "outgoing")},
                          {keptCall("c1", "Ana Changed", "live"), keptCall("c2", "Bob", "outgoing"),
                           keptCall("c3", "Cy", "declined")},
                          "callRow_c1"}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

ConversationViewItem keptConversation(int n, const QString& title = {}) {
  ConversationViewItem row;
  row.id = QStringLiteral("g%1").arg(n);
  row.title = title.isEmpty() ? QStringLiteral("Group %1").arg(n) : title;
  row.kind = ConversationKind::group;
  row.type = ConversationType::groups;
  return row;
}

// The conversation list, scrolled down, is handed a new first page of the same conversations with
// one changed and one more: it stays where it was, on the same row items.
TEST_F(KeptRowsView, AScrolledConversationListKeepsItsPlaceAndItsRowsWhenANewPageComes) {
  ConversationListModel rows;
  QList<ConversationViewItem> page;
  for (int i = 1; i <= 30; ++i) page << keptConversation(i);
  rows.setItems(page);
  ASSERT_NO_FATAL_FAILURE(
      show("ConversationsList { required property var shown; model: shown;"
           " width: 400; height: 300; desktop: true }",
           {{"shown", QVariant::fromValue(&rows)}}));
  auto* list = view_->root();
  list->setProperty("contentY", 10 * 66);
  view_->settle();
  const qreal top = list->property("contentY").toReal();
  QQuickItem* topItem = nullptr;
  QMetaObject::invokeMethod(list, "itemAt", Q_RETURN_ARG(QQuickItem*, topItem), Q_ARG(qreal, 20),
                            Q_ARG(qreal, top + 10));
  ASSERT_TRUE(topItem);
  const QString topId = topItem->property("conversationId").toString();
  ASSERT_FALSE(topId.isEmpty());
  QPointer<QQuickItem> kept = topItem;

  page[11] = keptConversation(12, QStringLiteral("Group 12 renamed"));
  page << keptConversation(31);
  rows.setItems(page);
  view_->settle();

  EXPECT_EQ(list->property("contentY").toReal(), top);
  QQuickItem* nowTop = nullptr;
  QMetaObject::invokeMethod(list, "itemAt", Q_RETURN_ARG(QQuickItem*, nowTop), Q_ARG(qreal, 20),
                            Q_ARG(qreal, top + 10));
  ASSERT_TRUE(kept) << "the top row's item was destroyed";
  EXPECT_EQ(nowTop, kept.data());
  EXPECT_EQ(kept->property("conversationId").toString(), topId);
  EXPECT_TRUE(view_->shownTexts().contains(QStringLiteral("Group 12 renamed")));
}

}  // namespace
