/*
 * Checks how typed message markup is read and turned into other forms: styled runs, plain text,
 * HTML, and positions in the source text. The style examples pass through one parameterised test
 * that prints the runs as a short string and compares it with the expected one. The HTML tests
 * feed the runs from format into toHtml, so they cover both steps together. The scanner test gives
 * long unmatched input to three of the readers and expects the text back unchanged.
 */
#include "chat_kit/text/message_markup.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>

#include "support/printers.h"

namespace {

// A compact picture of the runs: each run as its text with its styles in brackets.
QString describe(const QList<TextRun>& runs) {
  // The marks are added in a fixed order, which the expected strings must follow: a bold link
  // prints as b, link and then the arrow with its address. Brackets in the text itself are printed
  // as they are and can look like marks.
  QStringList out;
  for (const TextRun& r : runs) {
    QStringList marks;
    if (r.bold) marks << "b";
    if (r.italic) marks << "i";
    if (r.underline) marks << "u";
    if (r.strike) marks << "s";
    if (r.linkStyle) marks << "link";
    if (r.mentionStyle) marks << "mention";
    if (!r.link.isEmpty()) marks << "->" + r.link;
    if (!r.mentionId.isEmpty()) marks << "@" + r.mentionId;
    out << (marks.isEmpty() ? r.text : r.text + "[" + marks.join(',') + "]");
  }
  // The separator makes the run boundaries part of the check: two neighbouring runs without style
  // still print as two, as in the example where a closing brace with its comma is followed by the
  // rest of the sentence.
  return out.join('|');
}

struct MarkupCase {
  const char* text;
  const char* runs;
};

class MarkupRuns : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(MarkupRuns, MatchTheStylesOfTheMarkup) {
  // Only u1 has a name, so a mention of u2 must stay as typed, in a run of its own. The last
  // argument of format is the word shown after the at sign for a mention of everyone.
  const QVariantMap mentions{{"u1", "Ana"}};
  EXPECT_EQ(describe(MessageMarkup::format(QString::fromUtf8(GetParam().text), mentions, "All")),
            QString::fromUtf8(GetParam().runs));
}

// The examples also fix the limits of the markup. Underscores inside a word are no italics, nor is
// one followed by a space. Bold may cross a line break, but a link's label may not; the address in
// it is then found as a bare one. A labelled link takes http, https and www addresses in any
// letter case and keeps the address as typed, while ftp leaves the whole text untouched. Unclosed
// markers stay as text.
INSTANTIATE_TEST_SUITE_P(
    Examples, MarkupRuns,
    ::testing::Values(
        MarkupCase{"**bold** and __under__ and ~~gone~~ and _it_",
                   "bold[b]| and |under[u]| and |gone[s]| and |it[i]"},
        MarkupCase{"__x__", "x[u]"}, MarkupCase{"snake_case_name", "snake_case_name"},
        MarkupCase{"_ a_", "_ a_"}, MarkupCase{"**one\ntwo**", "one\ntwo[b]"},
        MarkupCase{"[a\nb](https://x/y)", "[a\nb](|https://x/y[link,->https://x/y]|)"},
        MarkupCase{"[Docs](WWW.a/b)", "Docs[link,->WWW.a/b]"},
        MarkupCase{"[Docs](ftp://a/b)", "[Docs](ftp://a/b)"},
        MarkupCase{"[**Big** news](https://a/b)",
                   "Big[b,link,->https://a/b]| news[link,->https://a/b]"},
        MarkupCase{"See https://a/b).", "See |https://a/b[link,->https://a/b]|)."},
        // A bare address ends before the sentence's punctuation and a bracket it
        // did not open.
        MarkupCase{"url(http://host/x)}", "url(|http://host/x[link,->http://host/x]|)}"},
        MarkupCase{"(see https://w/Foo_(bar)).",
                   "(see |https://w/Foo_(bar)[link,->https://w/Foo_(bar)]|)."},
        MarkupCase{"{https://a/b}, ok?", "{|https://a/b[link,->https://a/b]|},| ok?"},
        MarkupCase{"[https://a/b]!", "[|https://a/b[link,->https://a/b]|]!"},
        MarkupCase{"https://a/b?x=1&y=2", "https://a/b?x=1&y=2[link,->https://a/b?x=1&y=2]"},
        MarkupCase{"'www.a.b/c'...", "'|www.a.b/c[link,->www.a.b/c]|'..."},
        MarkupCase{"<@u1> hi", "@Ana[mention,@u1]| hi"}, MarkupCase{"<@u2> hi", "<@u2>| hi"},
        MarkupCase{"<!ALL> and <!all>", "@All[mention]| and |@All[mention]"},
        MarkupCase{"**see www.a.b/c**", "see [b]|www.a.b/c[b,link,->www.a.b/c]"},
        MarkupCase{"https://a/_x_", "https://a/[link,->https://a/]|x[i]"},
        MarkupCase{"<img src=x onerror=alert(1)>", "<img src=x onerror=alert(1)>"},
        MarkupCase{"** unclosed [ and _ and __", "** unclosed [ and _ and __"}));

TEST(MessageMarkupPlain, DropsMarkupAndKeepsTokens) {
  EXPECT_EQ(MessageMarkup::plain("[Docs](https://a/b) **now**"), "Docs now");
  // plain gets no names, so it cannot resolve a mention; the token has to survive for a caller
  // that can.
  EXPECT_EQ(MessageMarkup::plain("<@u1>"), "<@u1>");
  EXPECT_EQ(MessageMarkup::plain("<!ALL> _it_ ~~x~~"), "<!ALL> it x");
  EXPECT_EQ(MessageMarkup::plain("[**Big** news](https://a/b)"), "Big news");
}

TEST(MessageMarkupHtml, EscapesWhatTheMemberTyped) {
  MessageMarkup::HtmlStyle style;
  style.linkColor = QColor(0xFF0F766E);
  const QString html = MessageMarkup::toHtml(
      MessageMarkup::format("<img src=\"https://evil/x.png\"> & <b>", {}, "All"), style);
  EXPECT_FALSE(html.contains("<img")) << html.toStdString();
  EXPECT_FALSE(html.contains("<b>")) << html.toStdString();
  // The quotes must be escaped as well as the angle brackets, since the same text can end up
  // inside an attribute.
  EXPECT_TRUE(html.contains("&lt;img src=&quot;")) << html.toStdString();
  EXPECT_TRUE(html.contains("&quot;&gt; &amp; &lt;b&gt;")) << html.toStdString();
}

TEST(MessageMarkupHtml, LinksAndTappableMentionsBecomeAnchors) {
  MessageMarkup::HtmlStyle style;
  style.linkColor = QColor(0xFF0F766E);
  style.mentionsTappable = true;
  const QString html =
      MessageMarkup::toHtml(MessageMarkup::format("hi <@u 1> <@u1> see [x](https://a/b?q=1&r=\"2)",
                                                  {{"u1", "Ana"}}, "All"),
                            style);
  EXPECT_TRUE(html.contains("<a href=\"mention:u1\"")) << html.toStdString();
  // The quote in the address becomes an entity, otherwise it would end the href early and the rest
  // would be read as further attributes.
  EXPECT_TRUE(html.contains("<a href=\"https://a/b?q=1&amp;r=&quot;2\"")) << html.toStdString();
  style.mentionsTappable = false;
  const QString quiet =
      MessageMarkup::toHtml(MessageMarkup::format("<@u1>", {{"u1", "Ana"}}, "All"), style);
  // This text holds no link, so an anchor could only come from the mention.
  EXPECT_FALSE(quiet.contains("<a ")) << quiet.toStdString();
}

TEST(MessageMarkupScanner, StaysLinearOnUnmatchedMarkers) {
  // A hundred thousand characters of markers that never close: a backtracking reading would
  // take minutes; the scanner's work grows with the length only, so this is checked by the
  // result, not by a clock (scripts/bench-chat-list measures the speed).
  const QString letters(99998, QLatin1Char('a'));
  for (const QString& text :
       {QStringLiteral("_a ").repeated(33333), QStringLiteral("[").repeated(100000),
        QStringLiteral("<@").repeated(50000), QStringLiteral("[a](http://").repeated(9000),
        QStringLiteral("**") + letters, QStringLiteral("__") + letters,
        QStringLiteral("a_ ").repeated(33333)}) {
    // Names the failing case by its first characters instead of printing a hundred thousand of
    // them.
    const QString unit = text.left(4);
    const auto runs = MessageMarkup::format(text, {}, "All");
    QString joined;
    for (const auto& r : runs) joined += r.text;
    // A marker that was taken as markup is dropped from the runs, so equal lengths show that
    // nothing was matched.
    EXPECT_EQ(joined.size(), text.size()) << unit.toStdString();
    EXPECT_EQ(MessageMarkup::plain(text).size(), text.size());
    EXPECT_TRUE(MessageMarkup::formatSpans(text).isEmpty()) << unit.toStdString();
  }
}

TEST(MessageMarkupSpans, FindTheOutermostRunsAsFormatDoes) {
  using Spans = QList<FormatSpan>;
  // A span holds its marker, its start and the position just after its closing marker. The bold
  // part starts at 2 and takes five characters, so it ends at 7.
  EXPECT_EQ(MessageMarkup::formatSpans("a **b** _c_ __d__ ~~e~~"),
            (Spans{{"**", 2, 7}, {"_", 8, 11}, {"__", 12, 17}, {"~~", 18, 23}}));
  // A run inside another is the inner text's; an underline is never two italics.
  EXPECT_EQ(MessageMarkup::formatSpans("**__x__** snake_case_name"), (Spans{{"**", 0, 9}}));
  EXPECT_EQ(MessageMarkup::formatSpans("__x__"), (Spans{{"__", 0, 5}}));
  // Unclosed and empty pairs are no runs; links are not looked at, their labels' runs are.
  EXPECT_TRUE(MessageMarkup::formatSpans("**** a").isEmpty());
  EXPECT_TRUE(MessageMarkup::formatSpans("x ** y").isEmpty());
  EXPECT_EQ(MessageMarkup::formatSpans("[**x**](https://a.b)"), (Spans{{"**", 1, 6}}));
}

TEST(MessageMarkupLinks, FindsEachLabelledLinkWithItsParts) {
  const auto links = MessageMarkup::labelledLinks("a [Doc](https://a/b) z [x](www.q)");
  ASSERT_EQ(links.size(), 2);
  // The numbers are the positions of the opening bracket, of the closing bracket and just after
  // the closing parenthesis: 2, 6, and 8 plus 11 address characters plus 1, which is 20.
  EXPECT_EQ(links[0], (LabelledLink{2, 6, 20, "Doc", "https://a/b"}));
  EXPECT_EQ(links[1].label, "x");
  EXPECT_EQ(links[1].address, "www.q");
}

}  // namespace
