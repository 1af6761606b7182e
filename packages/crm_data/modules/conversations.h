#pragma once
// The omnichannel inbox: pages of conversations and of one conversation's messages, read
// strictly.
#include "crm_data/crm_data_module.h"
#include "crm_data/models/crm_json.h"
#include "crm_data/modules/opportunities.h"
#include "crm_domain/repositories/crm_repositories.h"

struct CrmConversationPersonApiDto {
  QString id;
  std::optional<QString> name, email;
  std::optional<TaskPhotoApiDto> photo;
  std::optional<bool> isMe;
  TARVO_WIRE_STRICT_VALUE(CrmConversationPersonApiDto, "conversation person", (id, "id"),
                          (name, "name"), (email, "email"), (photo, "photo"), (isMe, "is_me"))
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
  TARVO_WIRE_STRICT_VALUE(
      CrmConversationApiDto, "conversation", (id, "conversation_id"), (channel, "channel"),
      (presentedChannel, "presented_channel"), (title, "title"), (avatarUrl, "avatar_url"),
      (isRead, "is_read"), (unreadCount, "unread_count", wire::truncated),
      (leadId, "lead_id", wire::truncated), (opportunityId, "opportunity_id", wire::truncated),
      (contactId, "contact_id", wire::truncated), (lastMessageAt, "last_message_at"),
      (lastMessageText, "last_message_text"),
      (lastMessageAttachmentsCount, "last_message_attachments_count", wire::truncated),
      (lastMessageIsDeleted, "last_message_is_deleted"), (isUnassigned, "is_unassigned"),
      (canReply, "can_reply"), (isPrivate, "is_private"), (assignee, "assignee"), (state, "state"))
  CrmConversationEntity toEntity() const;
};

struct CrmConversationsPageApiDto {
  std::optional<qint64> next, previous;
  std::optional<ReadOnlyList<CrmConversationApiDto>> results;
  TARVO_WIRE_STRICT_VALUE(CrmConversationsPageApiDto, "conversations page",
                          (next, "next", wire::truncated), (previous, "previous", wire::truncated),
                          (results, "results"))
  CrmConversationsPageEntity toEntity() const;
};

struct CrmAttachmentPreviewApiDto {
  std::optional<qint64> width, height;
  std::optional<QString> thumbUrl, displayUrl, fullUrl;
  TARVO_WIRE_STRICT_VALUE(CrmAttachmentPreviewApiDto, "attachment preview",
                          (width, "width", wire::truncated), (height, "height", wire::truncated),
                          (thumbUrl, "thumb_url"), (displayUrl, "display_url"),
                          (fullUrl, "full_url"))
};

// An attachment's metadata: an object, kept whole, whose content type and size are checked as it
// is read, so a metadata of the wrong shape fails the page rather than the conversion.
std::optional<Json> crmAttachmentMetadata(JsonFields& fields, const char* key);
inline constexpr auto crmAttachmentMetadataValue = wire::reading(&crmAttachmentMetadata);

struct CrmMessageAttachmentApiDto {
  std::optional<QString> title, type, file, downloadUrl;
  std::optional<CrmAttachmentPreviewApiDto> preview;
  std::optional<Json> metadata;
  TARVO_WIRE_STRICT_VALUE(CrmMessageAttachmentApiDto, "message attachment", (title, "title"),
                          (type, "type"), (file, "file"), (downloadUrl, "download_url"),
                          (preview, "preview"), (metadata, "metadata", crmAttachmentMetadataValue))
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
  TARVO_WIRE_STRICT_VALUE(CrmMessageApiDto, "message", (id, "id", wire::truncated),
                          (direction, "direction"), (author, "author"), (authorName, "author_name"),
                          (sentByAutomation, "sent_by_automation"), (text, "text"), (type, "type"),
                          (attachment, "attachment"), (status, "status"),
                          (errorMessage, "error_message"), (isDeleted, "is_deleted"),
                          (readAt, "read_at"), (editedAt, "edited_at"), (createdAt, "created_at"))
  CrmMessageEntity toEntity() const;
};

// The page a messages answer's "next" names: an integer; a text that is a whole number, or an
// address whose "page" parameter is one; none otherwise.
std::optional<qint64> crmMessagesNextPage(const Json& next);
// The same for the value under `key`, never an error.
std::optional<qint64> crmMessagesNextPageOf(JsonFields& fields, const char* key);
inline constexpr auto crmMessagesNextPageValue = wire::reading(&crmMessagesNextPageOf);

struct CrmMessagesPageApiDto {
  std::optional<qint64> next;
  std::optional<ReadOnlyList<CrmMessageApiDto>> results;
  TARVO_WIRE_STRICT_VALUE(CrmMessagesPageApiDto, "messages page",
                          (next, "next", crmMessagesNextPageValue), (results, "results"))
  CrmMessagesPageEntity toEntity() const;
};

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
