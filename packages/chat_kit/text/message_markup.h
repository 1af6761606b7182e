#pragma once
// A chat message's light markup: labelled links "[label](address)", **bold**, __underline__,
// ~~strike-through~~ and _italic_ (nesting), then, between and inside them, bare web addresses,
// member mentions "<@id>" and the all-members mention "<!all>". The text is read by one linear
// scanner: whatever a member types (unclosed markers, a hundred thousand "[" or "**"), the work
// stays proportional to the text's length, and nothing the member typed becomes markup of the
// renderer: every run is escaped before it is turned into rich text.
#include <QColor>
#include <QList>
#include <QString>
#include <QVariantMap>

struct TextRun {
  QString text;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;
  bool linkStyle = false;     // the link colour, underlined
  bool mentionStyle = false;  // the link colour, semi-bold, no underline of its own
  QString link;               // tapping the run opens this address (empty: no link)
  QString mentionId;          // tapping the run reports this member (empty: not a mention tap)
  bool operator==(const TextRun&) const = default;
};

// One labelled link of a text: "[" at `start`, the "]" closing its label at `titleEnd`, and
// `end` just after its ")". Offsets in UTF-16 code units.
struct LabelledLink {
  qsizetype start = 0;
  qsizetype titleEnd = 0;
  qsizetype end = 0;
  QString label;
  QString address;
  bool operator==(const LabelledLink&) const = default;
};

// One formatted run: its marker ("**", "__", "~~" or "_"), where its opening marker starts and
// where its closing marker ends, in UTF-16 code units.
struct FormatSpan {
  QString marker;
  qsizetype start = 0;
  qsizetype end = 0;
  bool operator==(const FormatSpan&) const = default;
};

namespace MessageMarkup {
// The runs of `text`: `mentions` maps member ids to shown names; `allLabel` follows "@" for the
// all-members mention. A mention whose id is unknown stays as typed.
QList<TextRun> format(const QString& text, const QVariantMap& mentions, const QString& allLabel);
// The outermost formatted runs of a text, left to right, found by the same scanner as `format`
// (labelled links are not looked at). The runs inside one are those of its inner text.
QList<FormatSpan> formatSpans(const QString& text);
// The text without its markup: a labelled link becomes its label, markers go; mentions and bare
// addresses stay as written.
QString plain(const QString& text);
// The labelled links of a text, left to right.
QList<LabelledLink> labelledLinks(const QString& text);

struct HtmlStyle {
  QColor linkColor;
  bool mentionsTappable = false;
  // Drawn invisibly after the last character, so that something laid over the end of the last
  // line (the bubble's time) never covers text.
  QString trailingSpace;
};
// Rich text for the runs: every run's text escaped, links as anchors whose href is the address,
// tappable mentions as anchors "mention:<id>".
QString toHtml(const QList<TextRun>& runs, const HtmlStyle& style);
QString escape(const QString& text);
}  // namespace MessageMarkup
