// A message's reactions keep their chips while the reactions change: the chip of an emoji that
// stays is the same item (so it bumps in place when its count rises), and a new emoji adds one.
#include "chat_view_fixture.h"

#include <QPointer>
#include <QQuickItem>

namespace {

using ReactionsRows = ChatViewFixture;

QVariantList reactions(const QList<std::tuple<QString, int, bool>>& chips) {
  QVariantList out;
  for (const auto& [emoji, count, me] : chips)
    out << QVariantMap{{"emoji", emoji}, {"count", count}, {"me", me}};
  return out;
}

TEST_F(ReactionsRows, TheChipOfAnEmojiThatStaysIsKeptAndShowsItsNewCount) {
  const QString thumbs = QStringLiteral("👍");
  const QString party = QStringLiteral("🎉");
  view = QmlView::fromText("import QtQuick\nimport Tarvo.ChatKit\nReactionsRow { rowKey: 'm1' }",
                           {{"reactions", reactions({{thumbs, 1, false}})}}, engine.get());
  ASSERT_TRUE(view && view->root());
  view->showAt(300, 60);
  QPointer<QQuickItem> chip = view->item("reaction_" + thumbs);
  ASSERT_TRUE(chip);

  view->root()->setProperty("reactions", reactions({{party, 1, false}, {thumbs, 2, true}}));
  view->settle();
  ASSERT_TRUE(chip) << "the chip of the emoji that stayed was destroyed";
  EXPECT_EQ(view->item("reaction_" + thumbs), chip.data());
  EXPECT_TRUE(view->item("reaction_" + party));
  EXPECT_TRUE(QmlView::shownTexts(chip).contains(QStringLiteral("2")))
      << QmlView::shownTexts(chip).join(u'|').toStdString();
  EXPECT_TRUE(view->warnings().isEmpty()) << view->warnings().join(u'\n').toStdString();
}

}  // namespace
