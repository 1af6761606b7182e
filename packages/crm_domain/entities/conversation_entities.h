#pragma once
// The omnichannel inbox: conversations with outside people and their messages (read only).
#include "common/value_type.h"

struct CrmConversationPersonEntity {
  QString id;
  QString name;
  std::optional<QString> email;
  std::optional<QString> photoUrl;
  bool isMe = false;
  TARVO_STRICT_VALUE(CrmConversationPersonEntity, id, name, email, photoUrl, isMe)
};

struct CrmConversationEntity {
  QString id;
  QString channel;      // as shown: the presented channel, else the raw one
  QString channelCode;  // the raw channel, else the presented one; names it in requests
  QString title;
  std::optional<QString> avatarUrl;
  bool isRead = true;
  qint64 unreadCount = 0;
  std::optional<qint64> leadId;
  std::optional<qint64> opportunityId;
  std::optional<qint64> contactId;
  std::optional<QDateTime> lastMessageAt;
  QString lastMessageText;
  qint64 lastMessageAttachmentsCount = 0;
  bool lastMessageIsDeleted = false;
  bool isUnassigned = false;
  bool canReply = false;
  bool isPrivate = false;
  std::optional<CrmConversationPersonEntity> assignee;
  QString state = QStringLiteral("open");
  TARVO_STRICT_VALUE(CrmConversationEntity, id, channel, channelCode, title, avatarUrl, isRead,
                     unreadCount, leadId, opportunityId, contactId, lastMessageAt, lastMessageText,
                     lastMessageAttachmentsCount, lastMessageIsDeleted, isUnassigned, canReply,
                     isPrivate, assignee, state)

  bool isOpen() const { return state != QLatin1String("done"); }
};

struct CrmConversationsPageEntity {
  std::optional<qint64> next;
  std::optional<qint64> previous;
  ReadOnlyList<CrmConversationEntity> conversations;
  TARVO_STRICT_VALUE(CrmConversationsPageEntity, next, previous, conversations)
};

struct CrmMessageAttachmentEntity {
  QString title;
  QString type;
  std::optional<QString> contentType;
  std::optional<qint64> size;
  std::optional<QString> url;
  std::optional<QString> thumbUrl;
  std::optional<QString> downloadUrl;
  std::optional<qint64> width;
  std::optional<qint64> height;
  TARVO_STRICT_VALUE(CrmMessageAttachmentEntity, title, type, contentType, size, url, thumbUrl,
                     downloadUrl, width, height)

  bool isImage() const;
  bool isVideo() const;
  bool isAudio() const;
};

struct CrmMessageEntity {
  qint64 id = 0;
  bool isOutbound = false;
  QString author;
  QString authorName;
  bool isByAutomation = false;
  QString text;
  QString type = QStringLiteral("text");
  std::optional<CrmMessageAttachmentEntity> attachment;
  bool isDeleted = false;
  QString status = QStringLiteral("sent");
  std::optional<QString> errorMessage;
  std::optional<QDateTime> readAt;
  std::optional<QDateTime> editedAt;
  std::optional<QDateTime> createdAt;
  TARVO_STRICT_VALUE(CrmMessageEntity, id, isOutbound, author, authorName, isByAutomation, text,
                     type, attachment, isDeleted, status, errorMessage, readAt, editedAt, createdAt)

  bool hasFailed() const { return status == QLatin1String("failed") || errorMessage.has_value(); }
};

struct CrmMessagesPageEntity {
  std::optional<qint64> next;
  ReadOnlyList<CrmMessageEntity> messages;
  TARVO_STRICT_VALUE(CrmMessagesPageEntity, next, messages)
};
