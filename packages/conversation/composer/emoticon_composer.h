#pragma once
// Typed emoticons become emoji: ":)" followed by a typed space turns into "🙂 ". Deleting that
// space as the very next change undoes it and leaves ":)" as typed, and the same token is then
// not replaced again when a space follows it.
#include "chat_kit/composer/composer_text_controller.h"

#include <optional>

class EmoticonComposer {
public:
  // Looks at the composer's new value; returns the rewritten value when the change typed a space
  // after a known emoticon, or deleted the space right after a replacement just made.
  std::optional<ComposerValue> onChanged(const ComposerValue& value);
  // The same for a live composer: rewrites it and answers true when it did. The composer
  // reports the rewrite as a change of its own; that report is recognised and passed over.
  bool onChanged(ComposerTextController* composer);

  static std::optional<QString> emojiFor(QStringView token);

private:
  struct Replacement {
    QString emoji;
    QString token;
    qsizetype start = 0;
  };
  QString lastText_;
  std::optional<Replacement> lastReplacement_;
  std::optional<qsizetype> undoneStart_;
  std::optional<QString> ownWrite_;  // the text last written here, until its report arrives
};
