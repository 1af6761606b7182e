#pragma once
// What a reader sees as one character: a grapheme cluster (a letter with its combining marks, an
// emoji with its skin tone or the people a joiner binds into one picture, a flag's two letters).
// Initials, badges and group letters cut text here, so that they never show half a character.
#include <QString>
#include <QStringView>

enum class LetterCase { asWritten, upper };

// The first grapheme of `text` in `letterCase`, or the empty text. A surrogate half without its
// partner is no character a font can draw: it reads as U+FFFD.
QString firstGrapheme(QStringView text, LetterCase letterCase = LetterCase::asWritten);

// The first grapheme of each of the first `words` words of `text` (split at runs of white space,
// empty words skipped), joined without a separator, in `letterCase`.
QString firstGraphemes(QStringView text, qsizetype words, LetterCase letterCase);
