#pragma once
// Which actions a message's row offers, and to whom: reply, edit, delete, pin, forward, react,
// the readers sheet and closing a poll; the messages page's menus are built from them. The rules
// look only at the conversation (`MessageActionRules`) and the row with its message
// (`MessageActionTarget`), so the messages controller asks them for every menu and a test can
// hold each rule to a case.
#include "chat_kit/rows/chat_row.h"
#include "conversation_domain/entities/chat_entities.h"

#include <QString>
#include <QStringList>
#include <optional>

// One row as the rules see it.
struct MessageActionTarget {
  QString rowId;
  // The row shown under that id; null when there is none.
  const ChatRow* row = nullptr;
  // The message the row stands for; none when it is not loaded.
  std::optional<MessageEntity> message;
  // The message's send is in flight, or it failed and waits to be sent again.
  bool sending = false;
  bool failed = false;
};

struct MessageActionRules {
  // The signed-in member's sso id (empty: nobody, who may change nothing).
  QString myId;
  // The conversation has loaded; its kind (none for one the app does not know).
  bool loaded = false;
  std::optional<ConversationKind> kind;
  bool supportChat = false;
  bool agentChat = false;
  // The page shows a thread, where replies are the thread itself.
  bool inThread = false;

  // Only the member's own stored rows, never in an agent chat, never while they send.
  bool canDelete(const MessageActionTarget& t) const;
  // What the member may delete, with text, not deleted, not sending or failed; a forwarded
  // message only by its own comment; never in a support chat.
  bool canEdit(const MessageActionTarget& t) const;
  // Stored messages of direct chats and groups (any kind while it loads), outside threads and
  // support chats.
  bool canReply(const MessageActionTarget& t) const;
  bool canPin(const MessageActionTarget& t) const;
  // Not in agent chats, not a card or system row, stored, not deleted, and with something to send
  // (text that is not blank, a file, or a forwarded message).
  bool canForward(const MessageActionTarget& t) const;
  // Agent answers and poll cards (custom rows) take no reactions, nor do agent and support chats.
  bool canReact(const MessageActionTarget& t) const;
  // Only a group's member sees who read their own stored messages (not deleted, not events).
  bool canSeeReaders(const MessageActionTarget& t) const;
  // The member's own open poll.
  bool canClosePoll(const MessageActionTarget& t) const;
};
