#pragma once
// The member's unread summary, one for the process: the conversation list keeps it (its own loads,
// its read marks at once, the realtime unread events), the main page host loads it while no list
// is open, and every count of it reads from here: the list's tabs, the rail's chat badge, the
// launcher's chat tile, the Dock badge and the home page. Kept here, beside the chat's entities,
// so that the shell and the chat screens share it without knowing each other.
#include "conversation_domain/entities/chat_entities.h"

#include <QObject>
#include <optional>

class UnreadSummary : public QObject {
  Q_OBJECT
public:
  static UnreadSummary& instance();
  // Counters stay within 0 and 2^31, in 64 bits.
  static constexpr qint64 counterCeiling = qint64(1) << 31;
  // The summary moved by one conversation's change of unread count (nothing for agent chats or an
  // unchanged count).
  static std::optional<UnreadSummaryEntity> adjusted(
      const std::optional<UnreadSummaryEntity>& summary, std::optional<ConversationKind> kind,
      qint64 before, qint64 after);

  // None until a summary was loaded, and again once the member's chat ended.
  const std::optional<UnreadSummaryEntity>& summary() const { return summary_; }
  // Emits changed() when the summary differs from the one held.
  void set(std::optional<UnreadSummaryEntity> summary);
  bool loaded() const { return summary_.has_value(); }
  // Unread conversations, meeting chats included (the rail's and the launcher's count).
  int conversations() const;
  // Unread meeting chats alone.
  int meetings() const;
  // Unread messages of the meeting chats.
  int meetingsTotalUnread() const;
  // Every unread message outside meeting chats (the Dock's count).
  int totalUnread() const;

signals:
  void changed();

private:
  UnreadSummary() = default;
  std::optional<UnreadSummaryEntity> summary_;
};
