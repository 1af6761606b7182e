#include "chat_kit/model/chat_row_model.h"

#include <gtest/gtest.h>
#include <functional>

#include "support/printers.h"

namespace {

ChatRow textRow(const QString& id, const QString& text = QStringLiteral("hello")) {
  ChatRow row;
  row.kind = ChatRowKind::text;
  row.id = id;
  row.text = text;
  return row;
}

QList<ChatRow> rowsNamed(const QStringList& ids) {
  QList<ChatRow> rows;
  for (const auto& id : ids) rows << textRow(id);
  return rows;
}

// What a search of the rows from the newest end finds.
int searched(const ChatRowModel& model, const QString& id) {
  const auto& rows = model.rows();
  for (int i = int(rows.size()) - 1; i >= 0; --i)
    if (rows[i].id == id) return i;
  return -1;
}

// A row is found by its id wherever the changes before put it: pages of older rows in front,
// rows appended, put in between and removed, ids that repeat (the newest row wins).
TEST(ChatRowModelLookups, FindRowsByIdThroughEveryChange) {
  ChatRowModel model;
  struct Step {
    const char* name;
    std::function<void()> change;
  };
  const Step steps[] = {
      {"replaced",
       [&] {
         model.replaceAll(rowsNamed({"a", "b", "c"}));
       }},
      {"older page",
       [&] {
         model.insert(rowsNamed({"x", "y"}), 0);
       }},
      {"one older row", [&] { model.insert(textRow("w"), 0); }},
      {"appended", [&] { model.insert(textRow("d")); }},
      {"appended page",
       [&] {
         model.insert(rowsNamed({"e", "f"}), -1);
       }},
      {"in between", [&] { model.insert(textRow("m"), 3); }},
      {"page in between",
       [&] {
         model.insert(rowsNamed({"n", "o"}), 2);
       }},
      {"older copy of a row",
       [&] {
         model.insert(rowsNamed({"v", "c"}), 0);
       }},
      {"newer copy of a row", [&] { model.insert(textRow("x")); }},
      {"removed", [&] { model.remove("b"); }},
      {"older page after removal",
       [&] {
         model.insert(rowsNamed({"t", "u"}), 0);
       }},
      {"updated", [&] { model.update(textRow("a", "changed")); }},
  };
  const QStringList ids{"a", "b", "c", "d", "e", "f", "m", "n", "o", "t", "u", "v", "w", "x", "y"};
  for (const auto& step : steps) {
    step.change();
    for (const auto& id : ids)
      EXPECT_EQ(model.indexOfId(id), searched(model, id)) << step.name << ": " << id.toStdString();
    EXPECT_EQ(model.indexOfId("absent"), -1) << step.name;
  }
  // The look-ups saw every row where it lies, not only the ones the steps touched.
  EXPECT_EQ(model.indexOfId("x"), model.count() - 1);
  EXPECT_EQ(model.rows()[model.indexOfId("a")].text, "changed");
}

// Texts of emoji alone come from a pool of their own, so a reused delegate keeps its drawing;
// every other row comes from its kind's.
// What the member set in a row stays with the row through reloads and pages, and goes with it.
TEST(ChatRowModelViewState, StaysWithItsRowAndGoesWithIt) {
  ChatRowModel model;
  model.replaceAll(rowsNamed({"a", "b"}));
  model.setViewState("a", "expanded", true);
  model.setViewState("b", "selection", QStringList{"x"});
  model.setViewState("nobody", "expanded", true);
  EXPECT_FALSE(model.viewState("nobody", "expanded").isValid()) << "no row, nothing kept";
  const int version = model.viewStateVersion();
  model.setViewState("a", "expanded", true);
  EXPECT_EQ(model.viewStateVersion(), version) << "the same value again changes nothing";
  model.insert(rowsNamed({"older"}), 0);
  model.replaceAll(rowsNamed({"older", "a", "c"}));
  EXPECT_TRUE(model.viewState("a", "expanded").toBool()) << "a reload brings the row back as left";
  EXPECT_FALSE(model.viewState("b", "selection").isValid()) << "a row the reload left out forgets";
  EXPECT_GT(model.viewStateVersion(), version);
  model.remove("a");
  model.insert(textRow("a"));
  EXPECT_FALSE(model.viewState("a", "expanded").isValid()) << "removed, the row forgot it";
}

TEST(ChatRowModelLookups, EmojiAloneAreDrawnFromTheirOwnPool) {
  ChatRowModel model;
  ChatRow file;
  file.kind = ChatRowKind::file;
  file.id = "f";
  ChatRow system = textRow("s", "👍");
  system.kind = ChatRowKind::system;
  model.replaceAll({textRow("t", "ok"), textRow("j", "👍"), textRow("k", "🎉 🎉"),
                    textRow("l", "👍 fine"), file, system});
  const int role = model.roleNames().key("drawing");
  QStringList pools;
  for (int view = model.count() - 1; view >= 0; --view)
    pools << model.data(model.index(view), role).toString();
  EXPECT_EQ(pools, (QStringList{"text", "jumbo", "jumbo", "text", "file", "system"}));
}

}  // namespace
