// Message bodies: where the quote begins, the cleaning of HTML, spacer cells, and what a body may
// open and load.
#include "mail/mail_body.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QTextDocument>

#include "support/printers.h"

namespace {

// A filler of exactly n characters, so the rows below can sit right at the length limits of an
// attribution line.
QString middleOf(int n) { return QString(n, QLatin1Char('x')); }

// The middle of an attribution may be 4 to 200 characters long: both ends of that range fold,
// while 3 and 201 do not. The rows with "vechi" and no ">" show that an attribution is enough by
// itself. A quote that has only blanks before it does not fold, since nothing would be left to
// show.
TEST(MailBody, PlainQuotesStartAtAnAttributionOrAQuotedLine) {
  const struct {
    QString text;
    bool folds;
    QString main;
  } table[] = {
      {"Thanks!\nOn " + middleOf(4) + " wrote:\n> old", true, "Thanks!\n"},
      {"Thanks!\nOn " + middleOf(200) + " wrote:\n> old", true, "Thanks!\n"},
      {"Thanks!\nPe " + middleOf(4) + " a scris:\n> vechi", true, "Thanks!\n"},
      {"Thanks!\nPe " + middleOf(200) + " a scris:\nvechi", true, "Thanks!\n"},
      // Too short or too long a middle is no attribution, and nothing else folds.
      {"Thanks!\nOn " + middleOf(3) + " wrote:\nold", false, ""},
      {"Thanks!\nOn " + middleOf(201) + " wrote:\nold", false, ""},
      {"Mulțumesc!\nPe " + middleOf(201) + " a scris:\nvechi", false, ""},
      // A text that begins with its quote is shown whole.
      {"> quoted first\nthen mine", false, ""},
      {"   \n> quoted after blanks", false, ""},
  };
  for (const auto& row : table) {
    const MailBodyParts parts = mailSplitPlain(row.text);
    EXPECT_EQ(parts.hasFold, row.folds) << row.text.left(40).toStdString();
    if (row.folds) {
      EXPECT_EQ(parts.main, row.main);
      // The split may only cut, never change or drop a character: the two halves joined must give
      // back the text. For the first row that is "Thanks!\n" plus everything from "On xxxx
      // wrote:".
      EXPECT_EQ(parts.main + parts.folded, row.text);
    } else {
      // Without a fold the whole text is in main, so a caller can show main without looking at
      // hasFold first.
      EXPECT_EQ(parts.main, row.text);
    }
  }
}

TEST(MailBody, ParagraphsSplitAtBlankLinesAndKeepInnerBreaks) {
  // A line holding only blanks counts as a blank line, and several in a row make one split. Each
  // paragraph loses its outer blanks (" three " becomes "three"), but the break between "one" and
  // "two" stays.
  EXPECT_EQ(mailParagraphs("one\ntwo\n\n  \n three \n\n\n"), (QStringList{"one\ntwo", "three"}));
  // A text of nothing but blanks gives an empty list, not a list with one empty paragraph.
  EXPECT_EQ(mailParagraphs(" \n\n "), QStringList{});
}

// The quote is known by a class, an id or a type of its opening tag, in any letter case of the tag
// name, and the class may be one of several ("x moz-cite-prefix"). In the last row only a no-break
// space and an empty span come before the quote; that counts as no text, so the body stays whole.
TEST(MailBody, HtmlQuotesOfCommonMailProgramsFold) {
  const struct {
    const char* html;
    bool folds;
  } table[] = {
      {"<p>New</p><div class=\"gmail_quote\">old</div>", true},
      {"<p>New</p><DIV dir=ltr class=\"x moz-cite-prefix\">old</DIV>", true},
      {"<p>New</p><blockquote type=\"cite\">old</blockquote>", true},
      {"<p>New</p><div id=\"appendonsend\"></div>old", true},
      {"<p>New</p><div id=\"divRplyFwdMsg\">old</div>", true},
      {"<p>New</p><div class = \"gmail_quote\">old</div>", false},  // no blanks around "="
      {"<p>&nbsp;</p><span> </span><div class=\"gmail_quote\">old</div>", false},
  };
  for (const auto& row : table) {
    const MailBodyParts parts = mailSplitHtml(row.html);
    EXPECT_EQ(parts.hasFold, row.folds) << row.html;
    if (row.folds) {
      EXPECT_EQ(QString(parts.main), "<p>New</p>") << row.html;
      // The cut falls just before the quote's opening tag and both sides keep their markup as it
      // was, so joining them gives the source again.
      EXPECT_EQ(parts.main + parts.folded, row.html);
    }
  }
}

// An element goes only when its end is found; an opening that is never closed stays as it is, so a
// broken mail does not lose the text after it. The end tag's name must match in full: in
// "<style>a</styles>b</style>c" the cut runs on to "</style>" and leaves "c". An end tag that the
// body's end cuts short still closes, so "<style>a</style" leaves nothing.
TEST(MailBody, CleaningDropsCommentsScriptsAndStyleSheets) {
  const struct {
    const char* html;
    const char* clean;
  } table[] = {
      {"a<!-- hidden -->b", "ab"},
      {"<style>p{color:red}</style><p>x</p>", "<p>x</p>"},
      {"<HEAD><title>t</title></HEAD><p>x</p>", "<p>x</p>"},
      {"<script type=\"a\">alert(1)</script>y", "y"},
      {"<header>kept</header>", "<header>kept</header>"},  // no "</head>" closes it
      {"a<!-- never closed", "a<!-- never closed"},
      {"<style>unclosed<p>x</p>", "<style>unclosed<p>x</p>"},
      {"<style>a</style>b<style>c</style>d", "bd"},
      // End tags as a browser reads them: any case, a blank, a line break or more before '>'.
      {"<style>p{}</style ><p>x</p>", "<p>x</p>"},
      {"<STYLE>p{}</STYLE\n><p>x</p>", "<p>x</p>"},
      {"<style>p{}</Style\t class=\"a\"><p>x</p>", "<p>x</p>"},
      {"<style\n type=\"text/css\">p{}</style/><p>x</p>", "<p>x</p>"},
      {"<style>a</styles>b</style>c", "c"},  // "</styles>" ends nothing
      {"<styles>kept</styles>", "<styles>kept</styles>"},
      {"<style>a</style", ""},  // an end tag cut off by the end of the body
  };
  for (const auto& row : table) EXPECT_EQ(mailCleanHtml(row.html), row.clean) << row.html;
}

// A cell becomes a divider only if it is thin, has a colour and holds nothing visible (blanks, a
// no-break space or a line break). 2.5 is still thin and 5 is not; 0.5 is raised to 1px. The width
// may come from the attribute or from the style, but "minwidth" must not be taken for "width".
TEST(MailBody, ThinColouredSpacerCellsBecomeDividers) {
  const struct {
    const char* html;
    const char* out;
  } table[] = {
      {"<td width=\"1\" bgcolor=\"#ddd\">&nbsp;</td>",
       "<td style=\"border-left:1.0px solid #ddd;padding:0;width:1.0px\">&nbsp;</td>"},
      {"<td style=\"width:2.5px;background-color: red \"><br/></td>",
       "<td style=\"border-left:2.5px solid red;padding:0;width:2.5px\">&nbsp;</td>"},
      {"<td style=\"width:0.5px;background:#000\"> </td>",
       "<td style=\"border-left:1px solid #000;padding:0;width:1px\">&nbsp;</td>"},
      {"<td width=\"5\" bgcolor=\"#ddd\">&nbsp;</td>",
       "<td width=\"5\" bgcolor=\"#ddd\">&nbsp;</td>"},
      {"<td width=\"1\" bgcolor=\"#ddd\">text</td>", "<td width=\"1\" bgcolor=\"#ddd\">text</td>"},
      {"<td width=\"1\">&#160;</td>", "<td width=\"1\">&#160;</td>"},  // no colour
      {"<td minwidth=\"1\" bgcolor=\"#ddd\"></td>", "<td minwidth=\"1\" bgcolor=\"#ddd\"></td>"},
  };
  // The comparison is exact, down to the number's form: a width of 1 is written "1.0px", while one
  // raised from 0.5 is written "1px".
  for (const auto& row : table) EXPECT_EQ(mailDividers(row.html), row.out) << row.html;
}

// The scheme decides, in any letter case. An address without one, such as a relative page or the
// empty string, has nothing to match and opens nothing.
TEST(MailBody, LinksOpenOnlyAsWebOrMailAddresses) {
  const struct {
    const char* address;
    bool opens;
  } table[] = {{"https://example.com/a", true},
               {"http://example.com", true},
               {"mailto:ana@example.com", true},
               {"HTTPS://EXAMPLE.COM", true},
               {"file:///etc/passwd", false},
               {"javascript:alert(1)", false},
               {"qrc:/x.qml", false},
               {"relative/page.html", false},
               {"tel:123", false},
               {"", false}};
  for (const auto& row : table)
    EXPECT_EQ(mailLinkOpens(QUrl(row.address, QUrl::StrictMode)), row.opens) << row.address;
}

// An address with no scheme of its own is refused, "//cdn.example.com/a.png" included, because a
// mail body has no base address to complete it from. Whether it is SVG is a separate answer, read
// from the media type of a data address or from the end of the path: the query in "a.svg?size=2"
// does not hide the ending, and "LOGO.SVG" counts too.
TEST(MailBody, PicturesLoadOnlyFromDataOrTheWeb) {
  const struct {
    const char* address;
    bool loads;
    bool svg;
  } table[] = {
      {"data:image/png;base64,AAAA", true, false},    {"data:image/svg+xml,%3Csvg%3E", true, true},
      {"https://cdn.example.com/a.png", true, false}, {"http://x.org/LOGO.SVG", true, true},
      {"https://x.org/a.svg?size=2", true, true},     {"file:///home/me/a.png", false, false},
      {"qrc:/Tarvo/UiKit/a.png", false, false},       {"images/a.png", false, false},
      {"//cdn.example.com/a.png", false, false},      {"cid:part1", false, false},
  };
  for (const auto& row : table) {
    EXPECT_EQ(mailPictureLoads(row.address), row.loads) << row.address;
    EXPECT_EQ(mailIsSvg(row.address), row.svg) << row.address;
  }
}

// Unlike the check of what may be fetched for a picture, this one judges what the document's
// engine asks for by itself. That is why https is refused here although mailPictureLoads accepts
// it.
TEST(MailBody, TheDocumentGetsOnlyOurPicturesAndDataAndAnAnswerForEverything) {
  const struct {
    const char* address;
    MailResourceVerdict verdict;
  } table[] = {
      {"mail-picture:3/0", MailResourceVerdict::own},
      {"data:image/gif;base64,R0lGODlhAQABAAAAACw=", MailResourceVerdict::data},
      {"https://x.org/a.png", MailResourceVerdict::refused},
      {"http://127.0.0.1:8080/css.png", MailResourceVerdict::refused},
      {"cid:part1@x", MailResourceVerdict::refused},
      {"file:///etc/hostname", MailResourceVerdict::refused},
      {"qrc:/Tarvo/UiKit/a.png", MailResourceVerdict::refused},
      {"images/a.png", MailResourceVerdict::refused},
      {"//cdn.example.com/a.png", MailResourceVerdict::refused},
      {"ftp://x.org/a.png", MailResourceVerdict::refused},
  };
  for (const auto& row : table) {
    const QUrl address(QString::fromLatin1(row.address));
    EXPECT_EQ(mailResourceVerdict(address), row.verdict) << row.address;
    // Never an empty answer: the engine would go on to load the address itself.
    const QVariant picture = mailResourceAnswer(QTextDocument::ImageResource, address, {});
    EXPECT_EQ(picture.typeId(), QMetaType::QImage) << row.address;
    // A null image would count as no answer, so a refused address must get a real image as well.
    // The last argument is left at its default for all rows, so the row with our own address shows
    // that it too is answered then.
    EXPECT_FALSE(picture.value<QImage>().isNull()) << row.address;
    const QVariant sheet = mailResourceAnswer(QTextDocument::StyleSheetResource, address, {});
    // The answer for a style sheet is text that is present but empty: the engine takes it as the
    // sheet and finds no rules in it.
    EXPECT_TRUE(sheet.isValid() && !sheet.isNull() && sheet.toString().isEmpty()) << row.address;
  }
  QString big = QStringLiteral("data:image/png;base64,");
  // Four base64 characters carry three bytes, so limit * 4 / 3 characters decode to about the
  // limit, and the 1024 more add 768 bytes. With a limit of 3000 that would be 4000 + 1024 = 5024
  // characters, or 3768 bytes. The data scheme alone is therefore not enough: the size counts in
  // the verdict too.
  big += QString(kMailMaxPictureBytes * 4 / 3 + 1024, QLatin1Char('A'));
  EXPECT_EQ(mailResourceVerdict(QUrl(big)), MailResourceVerdict::refused);
}

TEST(MailBody, DataAddressesDecodeBase64AndPercentEncoding) {
  EXPECT_EQ(mailDataBytes("data:text/plain;base64,aGk="), QByteArray("hi"));
  EXPECT_EQ(mailDataBytes("data:image/svg+xml,%3Csvg%2F%3E"), QByteArray("<svg/>"));
  // Bytes that cannot be decoded, and an address without the comma that starts the data, give no
  // value at all, which a caller can tell apart from data that is merely empty.
  EXPECT_EQ(mailDataBytes("data:image/png;base64,@@@"), std::nullopt);
  EXPECT_EQ(mailDataBytes("data:no-comma"), std::nullopt);
}

TEST(MailBody, CleaningAMegabyteOfUnclosedOpeningsFinishesWithTheSameText) {
  // Every opening is unclosed: a lazy pattern would look to the end from each one.
  QString html;
  while (html.size() < 1024 * 1024) html += QStringLiteral("<!--<style x>");
  // The text is 80,660 copies of 13 characters, just over 1 MiB. As nothing in it closes, it must
  // come back unchanged. No time limit is checked here: a cleaning that rescans from each opening
  // shows up as a very long run.
  EXPECT_EQ(mailCleanHtml(html), html);
}

}  // namespace

namespace hostile {

// What the rich-text engine is handed for a body, as text, after everything the renderer does.
QString shownText(const QString& html) {
  // The document gets the filtered body, not the source, so words lost in the filter or in the
  // engine's parsing are both missing from the result.
  QTextDocument doc;
  doc.setHtml(mailInertHtml(html));
  return doc.toPlainText();
}

TEST(MailBody, HostileBodiesKeepTheirTextAndNameNothingToLoad) {
  // This makes 1,310,720 characters, over the 1 MiB mark below, so the engine does not lay it out.
  // The nested tables come to only 45,004 characters and do go through the engine.
  const QString big = QString(10 * 1024 * 1024 / 8, QLatin1Char('x'));
  QString nested;
  for (int i = 0; i < 3000; ++i) nested += QStringLiteral("<table><tr><td>");
  nested += QStringLiteral("deep");
  // No '>' occurs anywhere in this text, so no tag in it is ever complete and the "<img" parts
  // must not count as pictures.
  QString unclosed;
  while (unclosed.size() < 2 * 1024 * 1024) unclosed += QStringLiteral("<div a=\"1\" <img src=x ");
  QString declarations;
  while (declarations.size() < 2 * 1024 * 1024) declarations += QStringLiteral("<!x<?y");
  const struct {
    const char* name;
    QString html;
    QStringList shown;   // texts the member sees
    QStringList absent;  // never in what the engine is given
    int pictures;        // the img elements left for the picture factory
  } table[] = {
      {"a raw start-of-heading and a made-up marker keep the text after them",
       QStringLiteral("<p>before\x01"
                      "after \x01"
                      "99\x02 tail<img src=\"https://t.example/p\"></p>"),
       {"beforeafter 99 tail"},
       {"\x01", "\x02"},
       1},
      {"a marker with no picture at all",
       QStringLiteral("a\x01"
                      "0\x02"
                      "b\x01"),
       {"a0b"},
       {"\x01"},
       0},
      {"a table background",
       QStringLiteral("<table background=\"https://t.example/t\"><tr><td>cell</td></tr></table>"),
       {"cell"},
       {"t.example", "background"},
       0},
      {"a cell and body background, any case and quoting",
       QStringLiteral(
           "<body BACKGROUND=https://t.example/b><td Background='http://t.example/c'>x</td></body>"),
       {"x"},
       {"t.example"},
       0},
      {"CSS background url",
       QStringLiteral(
           "<div style=\"color:blue; background: url(https://t.example/s)\">styled</div>"),
       {"styled"},
       {"t.example", "url("},
       0},
      {"CSS background-image in single quotes",
       QStringLiteral("<body style='background-image:url(\"https://t.example/i\")'>hi</body>"),
       {"hi"},
       {"t.example"},
       0},
      {"an entity-spelled url",
       QStringLiteral("<p style=\"background:&#117;rl(https://t.example/e)\">e</p>"),
       {"e"},
       {"t.example"},
       0},
      {"a CSS-escaped url",
       QStringLiteral("<p style=\"background:u\\72l(https://t.example/e)\">e</p>"),
       {"e"},
       {"t.example"},
       0},
      {"srcset beside a picture",
       QStringLiteral(
           "<img src=\"data:image/png;base64,AAAA\" srcset=\"https://t.example/2x 2x\">"),
       {},
       {"t.example", "srcset"},
       1},
      {"base and link",
       QStringLiteral(
           "<base href=\"https://t.example/\"><link rel=stylesheet href=\"https://t.example/c.css\">body"),
       {"body"},
       {"t.example"},
       0},
      {"a quoted '>' inside a tag hides nothing from the filter",
       QStringLiteral("<div title=\"a>b\" background=\"https://t.example/q\">q</div>"),
       {"q"},
       {"t.example"},
       0},
      {"unclosed tags", QStringLiteral("<b>bold <i>open <div style=\"x"), {"bold open"}, {}, 0},
      {"a stray less-than", QStringLiteral("1 < 2 and 3 <4"), {"1 < 2 and 3 <4"}, {}, 0},
      {"ten megabytes", big, {big}, {}, 0},
      {"nested tables", nested, {"deep"}, {}, 0},
      {"two megabytes of unclosed openings", unclosed, {"<div a="}, {}, 0},
      {"two megabytes of unclosed declarations", declarations, {"<!x<?y"}, {}, 0},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.name);
    const QString inert = mailInertHtml(row.html);
    // The search runs over the markup handed to the engine, not over the visible text, since an
    // address left in an attribute would not be seen in the text.
    for (const QString& absent : row.absent)
      EXPECT_FALSE(inert.contains(absent)) << absent.toStdString();
    const MailRichTemplate parts = mailRichTemplate(row.html);
    EXPECT_EQ(parts.pictures.size(), row.pictures);
    // Pieces and pictures alternate, starting and ending with a piece: "a<img>b" gives two pieces
    // and one picture, and a body without pictures gives one piece. Code that joins them relies on
    // this count.
    EXPECT_EQ(parts.pieces.size(), parts.pictures.size() + 1);
    if (row.html.size() > 1024 * 1024)
      continue;  // the engine's own layout of megabytes is not ours
    const QString text = shownText(row.html);
    // Looks for the words within the text rather than comparing it whole, because the engine adds
    // line breaks of its own for blocks and cells.
    for (const QString& shown : row.shown)
      EXPECT_TRUE(text.contains(shown)) << text.left(200).toStdString();
  }
}

// Remote is a narrower question than whether a picture loads: a file or cid address is not remote,
// yet it does not load either. A blank before the scheme and capital letters do not turn a data
// picture into a remote one.
TEST(MailBody, OnlyPicturesFromTheWebWait) {
  const struct {
    const char* address;
    bool remote;
  } table[] = {{"https://t.example/p.png", true},     {"http://t.example/p.png", true},
               {"data:image/png;base64,AAAA", false}, {" DATA:image/gif,x", false},
               {"file:///etc/hostname", false},       {"cid:part1", false}};
  for (const auto& row : table)
    EXPECT_EQ(mailPictureIsRemote(row.address), row.remote) << row.address;
}

}  // namespace hostile
