/*
 * Compares each reported text with the one before to spot a single typed or deleted space, and
 * answers with a rewritten text and caret. A replacement arms one undo in lastReplacement_; an
 * undo leaves undoneStart_ behind, which blocks a new replacement at that place. Each rewrite is
 * noted in ownWrite_ so that its echo is not taken for typing. The comparison relies on changes
 * being passed in order, with none left out.
 */
#include "conversation/composer/emoticon_composer.h"

#include <array>
#include <utility>

namespace {

bool isSpace(QChar c) { return c.isSpace(); }

}  // namespace

std::optional<QString> EmoticonComposer::emojiFor(QStringView token) {
  static const std::array<std::pair<const char16_t*, const char16_t*>, 16> table{{
      {u":)", u"\U0001F642"},
      {u":-)", u"\U0001F642"},
      {u":D", u"\U0001F603"},
      {u":-D", u"\U0001F603"},
      {u";)", u"\U0001F609"},
      {u";-)", u"\U0001F609"},
      {u":(", u"\U0001F641"},
      {u":-(", u"\U0001F641"},
      {u":P", u"\U0001F61B"},
      {u":-P", u"\U0001F61B"},
      {u":p", u"\U0001F61B"},
      {u":O", u"\U0001F62E"},
      {u":o", u"\U0001F62E"},
      {u"<3", u"\u2764\uFE0F"},
      {u"XD", u"\U0001F606"},
      {u"xD", u"\U0001F606"},
  }};
  // The whole token must match, letter case included: ":d" and "hi:)" give none.
  for (const auto& [t, emoji] : table)
    if (token == QStringView(t)) return QString::fromUtf16(emoji);
  return std::nullopt;
}

std::optional<ComposerValue> EmoticonComposer::onChanged(const ComposerValue& value) {
  // The note serves one report, matching or not. An echo returns before lastReplacement_ is
  // touched, so the undo stays possible.
  if (ownWrite_) {
    const bool own = *ownWrite_ == value.text;
    ownWrite_.reset();
    if (own) return std::nullopt;
  }
  const QString previous = lastText_;
  const QString& text = value.text;
  lastText_ = text;
  const int caret = value.selectionBase;
  // Past this line the selection is collapsed and text[caret - 1] exists.
  if (caret != value.selectionExtent || caret <= 0 || caret > text.size()) return std::nullopt;

  // Undo: the space right after the emoji just made was deleted.
  if (const auto last = std::exchange(lastReplacement_, std::nullopt)) {
    // After "hi :) " was rewritten, start is 3 and the emoji takes two code units: deleting the
    // space must leave the caret at 5 and shorten the text from 6 to 5.
    const qsizetype emojiEnd = last->start + last->emoji.size();
    if (caret == emojiEnd && previous.size() == text.size() + 1 &&
        QString(previous).remove(caret, 1) == text &&
        QStringView(text).mid(last->start, last->emoji.size()) == last->emoji) {
      undoneStart_ = last->start;
      QString undone = text;
      undone.replace(last->start, last->emoji.size(), last->token);
      const int at = int(last->start + last->token.size());
      ownWrite_ = undone;
      lastText_ = undone;
      return ComposerValue{undone, at, at};
    }
  }

  // Replacement: exactly one white-space character was typed at the caret.
  if (text.size() != previous.size() + 1 || !isSpace(text[caret - 1]) ||
      QString(text).remove(caret - 1, 1) != previous)
    return std::nullopt;
  const qsizetype typed = caret - 1;
  qsizetype start = typed;
  while (start > 0 && !isSpace(text[start - 1])) --start;
  // The next typed space clears the block wherever it falls, so it spares one token at most.
  if (std::exchange(undoneStart_, std::nullopt) == start) return std::nullopt;
  const QString token = text.mid(start, typed - start);
  const auto emoji = emojiFor(token);
  if (!emoji) return std::nullopt;
  lastReplacement_ = Replacement{*emoji, token, start};
  QString replaced = text;
  replaced.replace(start, token.size(), *emoji);
  const int at = int(start + emoji->size() + 1);
  ownWrite_ = replaced;
  lastText_ = replaced;
  return ComposerValue{replaced, at, at};
}

bool EmoticonComposer::onChanged(ComposerTextController* composer) {
  if (!composer) return false;
  const auto rewrite = onChanged(composer->value());
  if (!rewrite) return false;
  const ComposerValue kept = ComposerTextController::keepLinksWhole(composer->value(), *rewrite);
  // The kept text may differ from the one noted by the other overload, and both fields must hold
  // it before setValue() causes the report.
  ownWrite_ = kept.text;
  lastText_ = kept.text;
  composer->setValue(kept);
  return true;
}
