#pragma once
// The member's own changes to loaded messages: the edit the composer holds, and the changes the
// page shows before the service answers (an edited text, a reaction, a pin, a vote) with what
// takes each back when the service refuses it. The messages controller owns one per page, runs
// the requests and redraws the rows; this only decides.
#include "conversation/composer/mention_composer.h"
#include "conversation_domain/entities/chat_entities.h"
#include "conversation_domain/entities/realtime_changes.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

class MessageEdits {
public:
  // ---- The edit in the composer ----
  void start(const MessageEntity& message) { editing_ = message; }
  void end() { editing_.reset(); }
  const std::optional<MessageEntity>& editing() const { return editing_; }

  // What saving an edit with the composer's text (its mentions encoded) does.
  struct Save {
    // Nothing but blanks: the edit stays open and nothing is sent.
    bool keepsOpen = false;
    // The message shown until the service answers; none when the text did not change.
    std::optional<MessageEntity> shown;
  };
  static Save save(const MessageEntity& message, const MentionEncoding& encoded,
                   const QDateTime& now);

  // ---- Reactions ----
  // The member's reaction with `emoji` added, or taken away when it is there, the count following
  // (never below 0).
  static ReactionChange toggledReaction(const MessageEntity& message, const QString& emoji,
                                        const QString& conversationId, const QString& myId);
  // Refused: the message as it is now, with the reactions it had before the toggle.
  static MessageEntity reactionsRestored(MessageEntity current, const MessageEntity& before);

  // ---- Pins ----
  // The message pinned at `now`, the time the service gives the pin, so that it stands in the pin
  // bar where the service's answer will put it; or unpinned when it carries a pin.
  static MessagePinChange toggledPin(const MessageEntity& message, const QString& conversationId,
                                     const QDateTime& now);
  // Refused: the pin the message had before.
  static MessagePinChange pinRestored(const MessageEntity& before, const QString& conversationId);

  // ---- Polls ----
  // The member's votes on the message's poll as `optionIds` (the message as it is without a poll).
  static MessageEntity voted(const MessageEntity& message, const QList<qint64>& optionIds);
  // The message's poll closed at `now`.
  static MessageEntity pollClosed(const MessageEntity& message, const QDateTime& now);

private:
  std::optional<MessageEntity> editing_;
};
