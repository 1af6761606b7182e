// The channel post editor's rules: which formats hold the selection, what a format button does to
// the body, where an emoji goes and when there is something to post.
#include "conversation/components/post_editor.h"

#include <gtest/gtest.h>

namespace {

using PostEditor::Edit;
using PostEditor::Selection;

QStringList activeMarkers(const QString& text, Selection selection) {
  QStringList out;
  for (const auto& [marker, range] : PostEditor::activeFormats(text, selection)) out << marker;
  return out;
}

struct ToggleCase {
  const char* name;
  QString text;
  Selection selection;
  QString marker;
  Edit expected;
};

class FormatButton : public ::testing::TestWithParam<ToggleCase> {};

TEST_P(FormatButton, ChangesTheBodyAndSelection) {
  const ToggleCase& c = GetParam();
  const Edit edit = PostEditor::toggleFormat(c.text, c.selection, c.marker);
  EXPECT_EQ(edit.text, c.expected.text);
  EXPECT_EQ(edit.selection, c.expected.selection);
}

INSTANTIATE_TEST_SUITE_P(
    PostEditor, FormatButton,
    ::testing::Values(
        // A collapsed caret gets an empty pair with the caret inside; a second tap takes it away.
        ToggleCase{"EmptyPairAtTheCaret", "ab", {1, 1}, "**", {"a****b", {3, 3}}},
        ToggleCase{"EmptyPairRemoved", "a****b", {3, 3}, "**", {"ab", {1, 1}}},
        // Inside a bold word the text stays and the caret steps out behind the closing marker.
        ToggleCase{"StepsOutOfARun", "**bold**", {4, 4}, "**", {"**bold**", {8, 8}}},
        ToggleCase{"UnwrapsTheSelectedWord", "x **bold** y", {4, 8}, "**", {"x bold y", {2, 6}}},
        // Only the underline pair goes; the bold one around it stays.
        ToggleCase{"RemovesTheInnerPairOnly", "**__word__**", {4, 8}, "__", {"**word**", {2, 6}}},
        // A selection reaching past the run's inner text is wrapped in a new pair.
        ToggleCase{"WrapsASelectionWiderThanTheRun",
                   "x **bold** y",
                   {0, 10},
                   "**",
                   {"**x **bold**** y", {2, 12}}},
        ToggleCase{"ItalicWrapsTheSelection", "one two", {4, 7}, "_", {"one _two_", {5, 8}}},
        ToggleCase{"StrikeStepsOut", "~~gone~~ now", {3, 3}, "~~", {"~~gone~~ now", {8, 8}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PostEditorFormats, FindTheRunsHoldingTheSelection) {
  // Peeled markers first, then the scanned runs outer before inner.
  const auto formats = PostEditor::activeFormats("**__word__**", {6, 6});
  ASSERT_EQ(formats.size(), 2u);
  EXPECT_EQ(formats[0].first, "**");
  EXPECT_EQ(formats[0].second, (PostEditor::Range{0, 12}));
  EXPECT_EQ(formats[1].first, "__");
  EXPECT_EQ(formats[1].second, (PostEditor::Range{2, 10}));
  // "__" is an underline, never two italics.
  EXPECT_EQ(activeMarkers("__u__", {3, 3}), QStringList{"__"});
  EXPECT_EQ(activeMarkers("an _it_ here", {5, 5}), QStringList{"_"});
  // A caret between an empty pair: the pair is peeled.
  EXPECT_EQ(activeMarkers("a~~~~b", {3, 3}), QStringList{"~~"});
  // Outside every run, or a selection that leaves the run's inner text: nothing.
  EXPECT_TRUE(activeMarkers("x **bold** y", {11, 11}).isEmpty());
  EXPECT_TRUE(activeMarkers("x **bold** y", {3, 8}).isEmpty());
}

TEST(PostEditorFormats, AManyMarkerBodyWithoutPairsHasNoRuns) {
  // The markup's linear scanner: the "**" and every "_" open and none closes.
  QString body = QStringLiteral("**");
  for (int i = 0; i < 20000; ++i) body += QStringLiteral("_a ");
  EXPECT_TRUE(PostEditor::activeFormats(body, {body.size(), body.size()}).empty());
  EXPECT_EQ(PostEditor::toggleFormat(body, {0, 0}, "**").text, "****" + body);
}

TEST(PostEditorSelection, ABodyThatNeverHadACaretActsAtItsEnd) {
  const Selection end = PostEditor::selectionOf(-1, -1, 2);
  EXPECT_EQ(end, (Selection{2, 2}));
  EXPECT_EQ(PostEditor::toggleFormat("ab", end, "**"), (Edit{"ab****", {4, 4}}));
  EXPECT_EQ(PostEditor::insert("ab", end, "!"), (Edit{"ab!", {3, 3}}));
  // A selection made backwards is the same selection.
  EXPECT_EQ(PostEditor::selectionOf(5, 1, 9), (Selection{1, 5}));
}

TEST(PostEditorEmoji, TakesTheSelectionAndCountsUtf16Units) {
  const QString grin = QString::fromUtf8("\xF0\x9F\x98\x80");  // outside the basic plane
  EXPECT_EQ(PostEditor::insert("ab", {1, 1}, grin), (Edit{"a" + grin + "b", {3, 3}}));
  EXPECT_EQ(PostEditor::insert("a word b", {2, 6}, grin), (Edit{"a " + grin + " b", {4, 4}}));
}

TEST(PostEditorPosting, NeedsTextOrAnAttachment) {
  struct Case {
    QString body, subject;
    int pictures, documents;
    bool expected;
  };
  for (const Case& c :
       {Case{"", "Release notes", 0, 0, true}, Case{"  \n ", "  ", 0, 0, false},
        Case{"", "", 1, 0, true}, Case{"", "", 0, 1, true}, Case{" hello ", "", 0, 0, true}})
    EXPECT_EQ(PostEditor::canPost(c.body, c.subject, c.pictures, c.documents), c.expected)
        << c.body.toStdString() << "|" << c.subject.toStdString();
}

}  // namespace
