// A message's reactions keep their chips while the reactions change, as the message list hands
// them (the row model's own reactions): the chip of an emoji that stays is the same item (so it
// bumps in place when its count rises and keeps its place), and a new emoji adds a chip that grows
// in, wherever it comes in the list.
#include "chat_view_fixture.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

#include "support/async.h"

namespace {

using ReactionsRows = ChatViewFixture;
using Chips = QList<MessageReaction>;

ChatRow withReactions(const Chips& chips) {
  return ChatViewFixture::row(ChatRowKind::text, "m1", "ana",
                              QDateTime(QDate(2026, 12, 1), QTime(9, 0)), "Lunch at noon?")
      .withMetadata({{"reactions", reactionsValue(chips)}});
}

TEST_F(ReactionsRows, EachChipOfTheListsModelStaysWithItsEmoji) {
  const QString thumbs = QStringLiteral("👍");
  const QString party = QStringLiteral("🎉");
  const QString heart = QStringLiteral("❤️");
  struct Case {
    const char* name;
    Chips before;
    Chips after;
  } cases[] = {
      {"a new emoji in front", {{thumbs, 1, false}}, {{party, 1, false}, {thumbs, 2, true}}},
      {"a new emoji at the end", {{thumbs, 1, false}}, {{thumbs, 1, false}, {party, 1, false}}},
      {"the middle emoji leaves",
       {{thumbs, 2, false}, {party, 1, false}, {heart, 3, false}},
       {{thumbs, 2, false}, {heart, 3, false}}},
      {"two swap places",
       {{thumbs, 1, false}, {party, 2, false}},
       {{party, 2, false}, {thumbs, 1, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view.reset();
    ChatRowModel model;
    model.replaceAll({withReactions(c.before)});
    view = QmlView::fromText(
        "import QtQuick\nimport Tarvo.ChatKit\n"
        "ChatWidget {\n  required property ChatRowModel rows\n  chatController: rows\n"
        "  currentUserId: 'me'\n  peopleChat: true\n  isDesktop: true\n  reversed: true\n"
        "  senderNameOf: (row) => 'Ana Ionescu'\n}\n",
        {{"rows", QVariant::fromValue(&model)}}, engine.get());
    ASSERT_TRUE(view && view->root());
    view->showAt(900, 600);
    QHash<QString, QPointer<QQuickItem>> shown;
    for (const MessageReaction& r : c.before) {
      shown[r.emoji] = view->item("reaction_" + r.emoji);
      ASSERT_TRUE(shown[r.emoji]) << r.emoji.toStdString();
      EXPECT_EQ(shown[r.emoji]->scale(), 1.0) << r.emoji.toStdString() << " moved when first shown";
    }

    ASSERT_TRUE(model.update(withReactions(c.after)));
    // Right after the change, before any animation has run.
    for (const MessageReaction& r : c.after) {
      QQuickItem* chip = view->item("reaction_" + r.emoji);
      ASSERT_TRUE(chip) << r.emoji.toStdString();
      if (shown.contains(r.emoji)) {
        EXPECT_EQ(chip, shown[r.emoji].data()) << r.emoji.toStdString() << " got another chip";
      } else {
        EXPECT_LT(chip->scale(), 1.0) << r.emoji.toStdString() << " did not grow in";
      }
    }
    // Every chip comes to rest at its full size, and the chip of an emoji that left goes once its
    // own way out has run (it may end after the others have settled).
    const int kept = int(std::count_if(c.before.begin(), c.before.end(), [&](const auto& r) {
      return std::any_of(c.after.begin(), c.after.end(),
                         [&](const auto& a) { return a.emoji == r.emoji; });
    }));
    const auto stillShown = [&] {
      return int(
          std::count_if(shown.begin(), shown.end(), [](const auto& p) { return !p.isNull(); }));
    };
    EXPECT_TRUE(waitUntil([&] {
      view->settle();
      return stillShown() == kept &&
             std::all_of(c.after.begin(), c.after.end(), [&](const MessageReaction& r) {
               QQuickItem* chip = view->item("reaction_" + r.emoji);
               return chip && chip->scale() == 1.0;
             });
    }));
    for (const MessageReaction& r : c.after) {
      QQuickItem* chip = view->item("reaction_" + r.emoji);
      ASSERT_TRUE(chip);
      const QStringList texts = QmlView::shownTexts(chip);
      EXPECT_EQ(texts.contains(QString::number(r.count)), r.count > 1)
          << r.emoji.toStdString() << ": " << texts.join(u'|').toStdString();
    }
    EXPECT_EQ(stillShown(), kept) << "the chip of an emoji that left stays";
    EXPECT_TRUE(view->warnings().isEmpty()) << view->warnings().join(u'\n').toStdString();
  }
}

}  // namespace
