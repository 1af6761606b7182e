#pragma once
// The omnichannel inbox: pages of conversations and of one conversation's messages, read
// strictly.
#include "crm_data/crm_data_module.h"
#include "crm_data/modules/opportunities.h"
#include "crm_domain/repositories/crm_repositories.h"

struct CrmConversationPersonApiDto {
  QString id;
  std::optional<QString> name, email;
  std::optional<TaskPhotoApiDto> photo;
  std::optional<bool> isMe;
  TARVO_STRICT_VALUE(CrmConversationPersonApiDto, id, name, email, photo, isMe)
  static CrmConversationPersonApiDto fromJson(const Json& json);
};

struct CrmConversationApiDto {
  QString id;
  std::optional<QString> channel, presentedChannel, title, avatarUrl;
  std::optional<bool> isRead;
  std::optional<qint64> unreadCount, leadId, opportunityId, contactId;
  std::optional<QString> lastMessageAt, lastMessageText;
  std::optional<qint64> lastMessageAttachmentsCount;
  std::optional<bool> lastMessageIsDeleted, isUnassigned, canReply, isPrivate;
  std::optional<CrmConversationPersonApiDto> assignee;
  std::optional<QString> state;
  TARVO_STRICT_VALUE(CrmConversationApiDto, id, channel, presentedChannel, title, avatarUrl, isRead,
                     unreadCount, leadId, opportunityId, contactId, lastMessageAt, lastMessageText,
                     lastMessageAttachmentsCount, lastMessageIsDeleted, isUnassigned, canReply,
                     isPrivate, assignee, state)
  static CrmConversationApiDto fromJson(const Json& json);
  CrmConversationEntity toEntity() const;
};

struct CrmConversationsPageApiDto {
  std::optional<qint64> next, previous;
  std::optional<ReadOnlyList<CrmConversationApiDto>> results;
  TARVO_STRICT_VALUE(CrmConversationsPageApiDto, next, previous, results)
  static CrmConversationsPageApiDto fromJson(const Json& json);
  CrmConversationsPageEntity toEntity() const;
};

struct CrmAttachmentPreviewApiDto {
  std::optional<qint64> width, height;
  std::optional<QString> thumbUrl, displayUrl, fullUrl;
  TARVO_STRICT_VALUE(CrmAttachmentPreviewApiDto, width, height, thumbUrl, displayUrl, fullUrl)
  static CrmAttachmentPreviewApiDto fromJson(const Json& json);
};

struct CrmMessageAttachmentApiDto {
  std::optional<QString> title, type, file, downloadUrl;
  std::optional<CrmAttachmentPreviewApiDto> preview;
  std::optional<Json> metadata;  // an object, kept whole
  TARVO_STRICT_VALUE(CrmMessageAttachmentApiDto, title, type, file, downloadUrl, preview, metadata)
  static CrmMessageAttachmentApiDto fromJson(const Json& json);
  CrmMessageAttachmentEntity toEntity() const;
};

struct CrmMessageApiDto {
  qint64 id = 0;
  std::optional<QString> direction, author, authorName;
  std::optional<bool> sentByAutomation;
  std::optional<QString> text, type;
  std::optional<CrmMessageAttachmentApiDto> attachment;
  std::optional<QString> status, errorMessage;
  std::optional<bool> isDeleted;
  std::optional<QString> readAt, editedAt, createdAt;
  TARVO_STRICT_VALUE(CrmMessageApiDto, id, direction, author, authorName, sentByAutomation, text,
                     type, attachment, status, errorMessage, isDeleted, readAt, editedAt, createdAt)
  static CrmMessageApiDto fromJson(const Json& json);
  CrmMessageEntity toEntity() const;
};

struct CrmMessagesPageApiDto {
  std::optional<qint64> next;
  std::optional<ReadOnlyList<CrmMessageApiDto>> results;
  TARVO_STRICT_VALUE(CrmMessagesPageApiDto, next, results)
  static CrmMessagesPageApiDto fromJson(const Json& json);
  CrmMessagesPageEntity toEntity() const;
};

// The page a messages answer's "next" names: an integer; a text that is a whole number, or an
// address whose "page" parameter is one; none otherwise.
std::optional<qint64> crmMessagesNextPage(const Json& next);

class CrmConversationsApiService {
public:
  explicit CrmConversationsApiService(std::shared_ptr<HttpClient> client)
      : caller_(std::move(client)) {}
  QCoro::Task<CrmConversationsPageApiDto> getConversations(QueryList query);
  // `channel` goes into the path as one percent-encoded segment.
  QCoro::Task<CrmMessagesPageApiDto> getMessages(QString channel, QueryList query);

private:
  CrmCaller caller_;
};

class CrmConversationsRepositoryImpl : public CrmConversationsRepository {
public:
  explicit CrmConversationsRepositoryImpl(std::shared_ptr<CrmConversationsApiService> api)
      : api_(std::move(api)) {}
  CrmResult<CrmConversationsPageEntity> getConversations(
      GetCrmConversationsUseCaseParams params) override;
  // A channel code that is empty, "." or ".." is refused without a request.
  CrmResult<CrmMessagesPageEntity> getMessages(
      GetCrmConversationMessagesUseCaseParams params) override;

private:
  std::shared_ptr<CrmConversationsApiService> api_;
};
