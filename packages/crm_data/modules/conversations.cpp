#include "crm_data/modules/conversations.h"

#include "crm_data/models/crm_json.h"

#include <QUrl>
#include <QUrlQuery>

TARVO_WIRE_IO(CrmConversationPersonApiDto)
TARVO_WIRE_IO(CrmConversationApiDto)
TARVO_WIRE_IO(CrmConversationsPageApiDto)
TARVO_WIRE_IO(CrmAttachmentPreviewApiDto)
TARVO_WIRE_IO(CrmMessageAttachmentApiDto)
TARVO_WIRE_IO(CrmMessageApiDto)
TARVO_WIRE_IO(CrmMessagesPageApiDto)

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

CrmConversationsPageEntity CrmConversationsPageApiDto::toEntity() const {
  return CrmConversationsPageEntity{next, previous, crmEntities(results)};
}

std::optional<Json> crmAttachmentMetadata(JsonFields& fields, const char* key) {
  auto metadata = fields.optObject(key);
  if (metadata) {
    auto meta = crmFields(*metadata, "attachment metadata");
    meta.optString("_content_type");
    meta.optTruncatedInteger("_size");
  }
  return metadata;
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

std::optional<qint64> crmMessagesNextPageOf(JsonFields& fields, const char* key) {
  return crmMessagesNextPage(crmAny(fields, key));
}

CrmMessagesPageEntity CrmMessagesPageApiDto::toEntity() const {
  return CrmMessagesPageEntity{next, crmEntities(results)};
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
