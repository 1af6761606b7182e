#pragma once
// What the parse operations make of one realtime event: an entity, or one of these small records
// of already-checked fields.
#include "conversation_domain/entities/chat_entities.h"

struct MessagePinChange {
  QString conversationId;
  QString messageId;
  std::optional<MessagePinEntity> pin;  // none for an unpin
  std::optional<qint64> seq;
  TARVO_VALUE(MessagePinChange, conversationId, messageId, pin, seq)
};

struct PollChange {
  QString conversationId;
  QString messageId;
  PollEntity poll;
  bool hasMyVotes = false;
  TARVO_VALUE(PollChange, conversationId, messageId, poll, hasMyVotes)
};

struct UserStatusChange {
  QString ssoId;
  std::optional<MemberStatusEntity> status;
  TARVO_VALUE(UserStatusChange, ssoId, status)
};

struct PresenceInCallChange {
  QString ssoId;
  bool inCall = false;
  std::optional<qint64> version;
  TARVO_VALUE(PresenceInCallChange, ssoId, inCall, version)
};

struct PresenceChange {
  QString ssoId;
  bool online = false;
  PresenceLevel level = PresenceLevel::offline;
  std::optional<bool> inCall;
  std::optional<QDateTime> lastSeenAt;
  bool hasLastSeen = false;
  qint64 version = 0;
  TARVO_VALUE(PresenceChange, ssoId, online, level, inCall, lastSeenAt, hasLastSeen, version)
};

struct ReactionChange {
  QString conversationId;
  QString messageId;
  QString emoji;
  qint64 count = 0;
  bool added = false;
  QString userId;
  QString userName;
  TARVO_VALUE(ReactionChange, conversationId, messageId, emoji, count, added, userId, userName)
};

struct AttachmentUpdate {
  QString messageId;
  AttachmentEntity attachment;
  TARVO_VALUE(AttachmentUpdate, messageId, attachment)
};

struct MessageDeletion {
  QString conversationId;
  QString messageId;
  TARVO_VALUE(MessageDeletion, conversationId, messageId)
};

struct MemberReadChange {
  QString conversationId;
  QString ssoId;
  qint64 lastReadSeq = 0;
  TARVO_VALUE(MemberReadChange, conversationId, ssoId, lastReadSeq)
};

struct IncomingMessageNotice {
  QString conversationId;
  qint64 messageSeq = 0;
  TARVO_VALUE(IncomingMessageNotice, conversationId, messageSeq)
};

struct ReadAllItem {
  QString conversationId;
  qint64 lastReadSeq = 0;
  TARVO_VALUE(ReadAllItem, conversationId, lastReadSeq)
};
