#include "common/graphemes.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

namespace {
// Unpaired surrogate halves become U+FFFD; everything else stays as it is.
QString wellFormed(QString text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      ++i;
      continue;
    }
    if (text[i].isSurrogate()) text[i] = QChar::ReplacementCharacter;
  }
  return text;
}
}  // namespace

QString firstGrapheme(QStringView text, LetterCase letterCase) {
  if (text.isEmpty()) return {};
  const QString whole = text.toString();
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, whole);
  const qsizetype end = finder.toNextBoundary();
  const QString first = wellFormed(whole.left(end > 0 ? end : whole.size()));
  return letterCase == LetterCase::upper ? first.toUpper() : first;
}

QString firstGraphemes(QStringView text, qsizetype words, LetterCase letterCase) {
  // White space of every script: a no-break space or an ideographic space parts words too.
  static const QRegularExpression blanks(QStringLiteral("\\s+"),
                                         QRegularExpression::UseUnicodePropertiesOption);
  // The expression matches nothing in a text with a surrogate half alone.
  const QString whole = wellFormed(text.toString());
  QString out;
  qsizetype taken = 0;
  for (const QStringView word : QStringView(whole).split(blanks, Qt::SkipEmptyParts)) {
    if (taken++ == words) break;
    out += firstGrapheme(word, letterCase);
  }
  return out;
}
