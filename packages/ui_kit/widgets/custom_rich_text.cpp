/*
 * Cuts a text into plain and marked spans, and builds the styled, plain and single-part results
 * from that same split. A part index written into a link by the styled text therefore finds the
 * same part again, as long as the same text is passed back.
 */
#include "ui_kit/widgets/custom_rich_text.h"

#include <QRegularExpression>

QList<RichSpan> splitRichText(const QString& text) {
  static const QRegularExpression mark(QStringLiteral("%\\{([^\\n]*?)%\\}"));
  QList<RichSpan> spans;
  qsizetype position = 0;
  int index = 0;
  for (auto it = mark.globalMatch(text); it.hasNext();) {
    const auto m = it.next();
    // The plain span goes in even when empty, so plain and marked spans strictly alternate:
    // "%{a||=x%}b" gives "", "a" with index 0, then "b".
    spans.append({text.mid(position, m.capturedStart() - position), false, -1});
    spans.append({m.captured(1).section(QStringLiteral("||="), 0, 0), true, index++});
    position = m.capturedEnd();
  }
  if (spans.isEmpty()) return {{text, false, -1}};
  spans.append({text.mid(position), false, -1});
  return spans;
}

QString RichTextQml::toStyledText(const QString& text, bool tappable) {
  QString out;
  for (const RichSpan& span : splitRichText(text)) {
    // Escaped before the tags are added, so a "<" in the text shows as a character and cannot open
    // a tag.
    const QString escaped = span.text.toHtmlEscaped();
    if (!span.marked)
      out += escaped;
    else if (tappable)
      out += QStringLiteral("<a href=\"part:%1\"><b>%2</b></a>").arg(span.index).arg(escaped);
    else
      out += QStringLiteral("<b>") + escaped + QStringLiteral("</b>");
  }
  return out;
}

QString RichTextQml::toPlainText(const QString& text) {
  QString out;
  for (const RichSpan& span : splitRichText(text)) out += span.text;
  return out;
}

QString RichTextQml::partText(const QString& text, int index) {
  for (const RichSpan& span : splitRichText(text))
    if (span.marked && span.index == index) return span.text;
  return {};
}

#include "moc_custom_rich_text.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
