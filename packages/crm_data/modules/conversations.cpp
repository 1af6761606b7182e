#include "crm_data/modules/conversations.h"

#include "crm_data/models/crm_json.h"

#include <QUrl>
#include <QUrlQuery>

CrmConversationPersonApiDto CrmConversationPersonApiDto::fromJson(const Json& json) {
  auto f = crmFields(json, "conversation person");
  CrmConversationPersonApiDto d;
  d.id = f.string("id");
  d.name = f.optString("name");
  d.email = f.optString("email");
  d.photo = crmObject<TaskPhotoApiDto>(f, "photo");
  d.isMe = f.optBoolean("is_me");
  return d;
}

CrmConversationApiDto CrmConversationApiDto::fromJson(const Json& json) {
  auto f = crmFields(json, "conversation");
  CrmConversationApiDto d;
  d.id = f.string("conversation_id");
  d.channel = f.optString("channel");
  d.presentedChannel = f.optString("presented_channel");
  d.title = f.optString("title");
  d.avatarUrl = f.optString("avatar_url");
  d.isRead = f.optBoolean("is_read");
  d.unreadCount = f.optTruncatedInteger("unread_count");
  d.leadId = f.optTruncatedInteger("lead_id");
  d.opportunityId = f.optTruncatedInteger("opportunity_id");
  d.contactId = f.optTruncatedInteger("contact_id");
  d.lastMessageAt = f.optString("last_message_at");
  d.lastMessageText = f.optString("last_message_text");
  d.lastMessageAttachmentsCount = f.optTruncatedInteger("last_message_attachments_count");
  d.lastMessageIsDeleted = f.optBoolean("last_message_is_deleted");
  d.isUnassigned = f.optBoolean("is_unassigned");
  d.canReply = f.optBoolean("can_reply");
  d.isPrivate = f.optBoolean("is_private");
  d.assignee = crmObject<CrmConversationPersonApiDto>(f, "assignee");
  d.state = f.optString("state");
  return d;
}

CrmConversationEntity CrmConversationApiDto::toEntity() const {
  CrmConversationEntity e;
  e.id = id;
  e.channel = presentedChannel.value_or(channel.value_or(QString()));
  e.channelCode = channel.value_or(presentedChannel.value_or(QString()));
  e.title = title.value_or(QString());
  e.avatarUrl = crmNonEmpty(avatarUrl);
  e.isRead = isRead.value_or(true);
  e.unreadCount = unreadCount.value_or(0);
  e.leadId = leadId;
  e.opportunityId = opportunityId;
  e.contactId = contactId;
  e.lastMessageAt = crmDate(lastMessageAt);
  e.lastMessageText = lastMessageText.value_or(QString());
  e.lastMessageAttachmentsCount = lastMessageAttachmentsCount.value_or(0);
  e.lastMessageIsDeleted = lastMessageIsDeleted.value_or(false);
  e.isUnassigned = isUnassigned.value_or(!assignee.has_value());
  e.canReply = canReply.value_or(false);
  e.isPrivate = isPrivate.value_or(false);
  if (assignee)
    e.assignee = CrmConversationPersonEntity{
        assignee->id, assignee->name.value_or(QString()).trimmed(), assignee->email,
        assignee->photo ? assignee->photo->file : std::nullopt, assignee->isMe.value_or(false)};
  e.state = state.value_or(QStringLiteral("open"));
  return e;
}

CrmConversationsPageApiDto CrmConversationsPageApiDto::fromJson(const Json& json) {
  auto f = crmFields(json, "conversations page");
  CrmConversationsPageApiDto d;
  d.next = f.optTruncatedInteger("next");
  d.previous = f.optTruncatedInteger("previous");
  d.results = crmObjectList<CrmConversationApiDto>(f, "results");
  return d;
}

CrmConversationsPageEntity CrmConversationsPageApiDto::toEntity() const {
  QList<CrmConversationEntity> conversations;
  if (results)
    for (const auto& c : *results) conversations << c.toEntity();
  return CrmConversationsPageEntity{next, previous, conversations};
}

CrmAttachmentPreviewApiDto CrmAttachmentPreviewApiDto::fromJson(const Json& json) {
  auto f = crmFields(json, "attachment preview");
  CrmAttachmentPreviewApiDto d;
  d.width = f.optTruncatedInteger("width");
  d.height = f.optTruncatedInteger("height");
  d.thumbUrl = f.optString("thumb_url");
  d.displayUrl = f.optString("display_url");
  d.fullUrl = f.optString("full_url");
  return d;
}

CrmMessageAttachmentApiDto CrmMessageAttachmentApiDto::fromJson(const Json& json) {
  auto f = crmFields(json, "message attachment");
  CrmMessageAttachmentApiDto d;
  d.title = f.optString("title");
  d.type = f.optString("type");
  d.file = f.optString("file");
  d.downloadUrl = f.optString("download_url");
  d.preview = crmObject<CrmAttachmentPreviewApiDto>(f, "preview");
  d.metadata = f.optObject("metadata");
  if (d.metadata) {
    // Read now, so a metadata of the wrong shape fails the page rather than the conversion.
    auto meta = crmFields(*d.metadata, "attachment metadata");
    meta.optString("_content_type");
    meta.optTruncatedInteger("_size");
  }
  return d;
}

CrmMessageAttachmentEntity CrmMessageAttachmentApiDto::toEntity() const {
  CrmMessageAttachmentEntity e;
  e.title = title.value_or(QString()).trimmed();
  e.type = type.value_or(QString());
  if (metadata) {
    auto meta = crmFields(*metadata, "attachment metadata");
    e.contentType = meta.optString("_content_type");
    e.size = meta.optTruncatedInteger("_size");
  }
  if (preview) {
    e.url = preview->displayUrl ? preview->displayUrl : preview->fullUrl;
    e.thumbUrl = preview->thumbUrl;
    e.width = preview->width;
    e.height = preview->height;
  }
  if (!e.url) e.url = file;
  e.downloadUrl = downloadUrl ? downloadUrl : file;
  return e;
}

CrmMessageApiDto CrmMessageApiDto::fromJson(const Json& json) {
  auto f = crmFields(json, "message");
  CrmMessageApiDto d;
  d.id = f.truncatedInteger("id");
  d.direction = f.optString("direction");
  d.author = f.optString("author");
  d.authorName = f.optString("author_name");
  d.sentByAutomation = f.optBoolean("sent_by_automation");
  d.text = f.optString("text");
  d.type = f.optString("type");
  d.attachment = crmObject<CrmMessageAttachmentApiDto>(f, "attachment");
  d.status = f.optString("status");
  d.errorMessage = f.optString("error_message");
  d.isDeleted = f.optBoolean("is_deleted");
  d.readAt = f.optString("read_at");
  d.editedAt = f.optString("edited_at");
  d.createdAt = f.optString("created_at");
  return d;
}

CrmMessageEntity CrmMessageApiDto::toEntity() const {
  CrmMessageEntity e;
  e.id = id;
  e.isOutbound = direction && direction->toUpper() == QLatin1String("OUTBOUND");
  e.author = author.value_or(QString());
  e.authorName = authorName.value_or(QString()).trimmed();
  e.isByAutomation = sentByAutomation.value_or(false);
  e.text = text.value_or(QString());
  e.type = type.value_or(QStringLiteral("text"));
  if (attachment) e.attachment = attachment->toEntity();
  e.isDeleted = isDeleted.value_or(false);
  e.status = status.value_or(QStringLiteral("sent"));
  e.errorMessage = crmNonEmpty(errorMessage);
  e.readAt = crmDate(readAt);
  e.editedAt = crmDate(editedAt);
  e.createdAt = crmDate(createdAt);
  return e;
}

std::optional<qint64> crmMessagesNextPage(const Json& next) {
  if (next.is_number_integer() || next.is_number_unsigned()) return lenientInteger(next);
  if (!next.is_string()) return std::nullopt;
  QString candidate = fromStd(next.get<std::string>());
  const QUrl url(candidate, QUrl::StrictMode);
  if (url.isValid() && url.hasQuery()) {
    const QUrlQuery query(url);
    if (query.hasQueryItem(QStringLiteral("page")))
      candidate = query.queryItemValue(QStringLiteral("page"));
  }
  bool ok = false;
  const qint64 page = candidate.toLongLong(&ok);
  return ok ? std::optional<qint64>(page) : std::nullopt;
}

CrmMessagesPageApiDto CrmMessagesPageApiDto::fromJson(const Json& json) {
  auto f = crmFields(json, "messages page");
  CrmMessagesPageApiDto d;
  d.next = crmMessagesNextPage(crmAny(f, "next"));
  d.results = crmObjectList<CrmMessageApiDto>(f, "results");
  return d;
}

CrmMessagesPageEntity CrmMessagesPageApiDto::toEntity() const {
  QList<CrmMessageEntity> messages;
  if (results)
    for (const auto& m : *results) messages << m.toEntity();
  return CrmMessagesPageEntity{next, messages};
}

QCoro::Task<CrmConversationsPageApiDto> CrmConversationsApiService::getConversations(
    QueryList query) {
  const Json answer =
      co_await caller_.typed("GET", QStringLiteral("integrations/conversations"), std::move(query));
  co_return CrmConversationsPageApiDto::fromJson(answer);
}

QCoro::Task<CrmMessagesPageApiDto> CrmConversationsApiService::getMessages(QString channel,
                                                                           QueryList query) {
  const QString path =
      QStringLiteral("integrations/") + crmPathSegment(channel) + QStringLiteral("/messages");
  const Json answer = co_await caller_.typed("GET", path, std::move(query));
  co_return CrmMessagesPageApiDto::fromJson(answer);
}

CrmResult<CrmConversationsPageEntity> CrmConversationsRepositoryImpl::getConversations(
    GetCrmConversationsUseCaseParams params) {
  try {
    QueryBuilder query;
    query.add(QStringLiteral("scope"), params.scope)
        .add(QStringLiteral("state"), params.state)
        .add(QStringLiteral("search"), params.search)
        .add(QStringLiteral("page"), params.page);
    const auto page = co_await api_->getConversations(query.build());
    co_return page.toEntity();
  } catch (...) {
    co_return left(crmFailure(QStringLiteral("getConversations"), std::current_exception()));
  }
}

CrmResult<CrmMessagesPageEntity> CrmConversationsRepositoryImpl::getMessages(
    GetCrmConversationMessagesUseCaseParams params) {
  try {
    if (params.channel.isEmpty() || params.channel == QLatin1String(".") ||
        params.channel == QLatin1String(".."))
      throw std::invalid_argument("the conversation has no usable channel code");
    QueryBuilder query;
    query.add(QStringLiteral("identity"), std::optional<QString>(params.identity))
        .add(QStringLiteral("ordering"), std::optional<QString>(QStringLiteral("-created_at")))
        .add(QStringLiteral("page"), params.page);
    const auto page = co_await api_->getMessages(params.channel, query.build());
    co_return page.toEntity();
  } catch (...) {
    co_return left(crmFailure(QStringLiteral("getMessages"), std::current_exception()));
  }
}
