/*
 * Turns chat, meeting and user-directory calls into service requests and maps the answers to
 * domain entities, with failures returned as the left side of an Either. A typical call builds a
 * JSON body, awaits the service and converts the returned DTO; some conversation and message reads
 * also write the answer's JSON to the local stores. The cached reads and the watch parse that JSON
 * back through the same DTOs, so what is stored must stay readable by their fromJson. Reads and
 * writes of cached rows are keyed by a scope taken from the session and are skipped without one.
 */
#include "conversation_data/repositories/conversation_repository_impl.h"

#include "common/logger.h"
#include "conversation_data/store/cache_scope.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QSet>
#include <QUuid>
#include <algorithm>

// The shape every guarded operation shares: the body runs in one try block and whatever it
// throws becomes the failure.
#define GUARDED(...)                                              \
  try {                                                           \
    __VA_ARGS__                                                   \
  } catch (...) {                                                 \
    co_return left(failureFromApiCall(std::current_exception())); \
  }

namespace {

// Page size for conversation lists, messages, threads and shared items; the agent list has its own
// smaller one.
constexpr qint64 kPageLimit = 50;
constexpr qint64 kAgentPageLimit = 20;
// A member list longer than this many pages is reported as partial rather than read for ever.
constexpr int kMaxMemberPages = 1000;

// An empty list gives [] and not null, because out starts as an array.
Json textList(const QStringList& list) {
  Json out = Json::array();
  for (const auto& s : list) out.push_back(toStd(s));
  return out;
}

// The text form in which DTOs enter the cache; getCachedConversations, getCachedMessages and
// watchConversation parse it back with parseJson.
QString jsonTextOf(const Json& j) { return fromStd(j.dump()); }

}  // namespace

ConversationRepositoryImpl::ConversationRepositoryImpl(
    std::shared_ptr<ConversationApiService> service, std::shared_ptr<HttpClient> chatClient,
    std::shared_ptr<HttpClient> uploadClient,
    std::shared_ptr<ConversationPreferencesSource> preferences,
    std::shared_ptr<ConversationsLocalSource> conversations,
    std::shared_ptr<MessagesLocalSource> messages, std::shared_ptr<AuthSession> session)
    : service_(std::move(service)),
      chatClient_(std::move(chatClient)),
      uploadClient_(std::move(uploadClient)),
      preferences_(std::move(preferences)),
      conversations_(std::move(conversations)),
      messages_(std::move(messages)),
      session_(std::move(session)) {}

// Asked anew at each use rather than kept, so a changed application token takes effect with the
// next call. Callers treat an empty result as "skip the cache", not as an error.
std::optional<QString> ConversationRepositoryImpl::cacheScope() const {
  const auto app = session_->getAppByName(QStringLiteral("chat"));
  if (!app) return std::nullopt;
  return conversation_store::cacheScope(app->appToken);
}

// The cache writes are part of the call: a store that throws turns the whole read into a failure,
// although the page had arrived. The try block is written out here because the exception is also
// logged.
QCoro::Task<Either<ConversationsPageEntity>> ConversationRepositoryImpl::getConversations(
    std::optional<QString> search, QList<ConversationKind> kinds, std::optional<bool> meeting,
    bool includeAgents, std::optional<QString> cursor) {
  try {
    std::optional<QString> q;
    // A blank search counts as no search: "  " leaves q empty, so the page can still become the
    // cached list below, while " plan " is sent as "plan".
    if (search && !search->trimmed().isEmpty()) q = search->trimmed();
    // Taken before the request is awaited, so the records are stored under the application the
    // request began with, even if the session changes while it runs.
    const auto scope = cacheScope();
    QStringList kindTexts;
    for (auto k : kinds) kindTexts << wireText(k);
    // Sent as true or left out; false is not put in the request.
    const std::optional<bool> agents = includeAgents ? std::optional<bool>(true) : std::nullopt;
    // Asked for on the unfiltered list alone. An optional differs from true both when empty and
    // when false, so no kinds with meeting unset gives true, while no kinds with meeting = true
    // leaves it out.
    const std::optional<bool> support =
        (kinds.isEmpty() && meeting != true) ? std::optional<bool>(true) : std::nullopt;
    const auto page = co_await service_->getConversations(q, kindTexts, meeting, agents, support,
                                                          kPageLimit, cursor);
    // The DTO is stored rather than the entity, since the cached reads rebuild entities through
    // ConversationApiDto. Absent results leave this empty, and an empty first page is then stored
    // as an empty list.
    QList<CachedEntry> records;
    if (page.results)
      for (const auto& c : *page.results) records << CachedEntry{c.id, jsonTextOf(c.toJson())};
    if (scope) {
      // The cached list stands for the first page of one unsearched tab, under "all" or the single
      // kind. A search, a cursor, two or more kinds or meeting = true select something else and
      // would put the wrong rows under that key. Example: one kind without a cursor writes that
      // kind's list; the same call with a cursor does not.
      if (!q && !cursor && kinds.size() <= 1 && meeting != true) {
        QString listKey = QStringLiteral("all");
        if (!kinds.isEmpty()) listKey = wireText(kinds.first());
        co_await conversations_->setConversations(*scope, listKey, records);
      }
      // Details are stored for searched and later pages too, as one conversation's record does not
      // depend on how it was found.
      co_await conversations_->setConversationDetails(*scope, records);
    }
    co_return page.toEntity();
  } catch (...) {
    consoleLog(exceptionText(std::current_exception()));
    co_return left(failureFromApiCall(std::current_exception()));
  }
}

// Agent conversations are answered straight from the network and leave the cache alone. As in
// getConversations, a failure is logged before it is returned.
QCoro::Task<Either<ConversationsPageEntity>> ConversationRepositoryImpl::getAgentConversations(
    std::optional<QString> cursor) {
  try {
    const auto page =
        co_await service_->getAgentConversations(std::nullopt, kAgentPageLimit, cursor);
    co_return page.toEntity();
  } catch (...) {
    consoleLog(exceptionText(std::current_exception()));
    co_return left(failureFromApiCall(std::current_exception()));
  }
}

QCoro::Task<Either<ConversationEntity>> ConversationRepositoryImpl::getConversation(
    QString conversationId){GUARDED({
  const auto dto = co_await service_->getConversation(conversationId);
  if (const auto scope = cacheScope()) {
    // One text serves both writes: getCachedConversations reads the list rows, watchConversation
    // follows the detail record. Leaving one out would let the two show different states of the
    // same conversation.
    const QString json = jsonTextOf(dto.toJson());
    co_await conversations_->updateConversation(*scope, conversationId, json);
    co_await conversations_->setConversationDetail(*scope, conversationId, json);
  }
  co_return dto.toEntity();
})}

// Topic and privacy are fixed here: an empty topic, not private. The call does not write the new
// conversation to the cache; a later network read can.
QCoro::Task<Either<ConversationEntity>> ConversationRepositoryImpl::createConversation(
    ConversationKind kind, QString name, QStringList memberSsoIds){GUARDED({
  Json body{{"kind", toStd(wireText(kind))},
            {"name", toStd(name)},
            {"topic", ""},
            {"is_private", false},
            {"member_sso_ids", textList(memberSsoIds)}};
  co_return (co_await service_->createConversation(std::move(body))).toEntity();
})}

QCoro::Task<Either<ConversationEntity>> ConversationRepositoryImpl::createDirectConversation(
    QString ssoId){GUARDED({
  Json body = Json::object();
  body["sso_id"] = toStd(ssoId);
  co_return (co_await service_->createDirectConversation(std::move(body))).toEntity();
})}

// The body holds the archived flag alone. renameConversation uses the same update call with the
// name alone, so neither sends a value for the other's field. The cached copy is not touched here.
QCoro::Task<Either<void>> ConversationRepositoryImpl::setConversationArchived(
    QString conversationId, bool archived){GUARDED({
  Json body = Json::object();
  body["archived"] = archived;
  co_await service_->updateConversation(conversationId, std::move(body));
  co_return Either<void>();
})}

QCoro::Task<Either<void>> ConversationRepositoryImpl::renameConversation(QString conversationId,
                                                                         QString name){GUARDED({
  Json body = Json::object();
  body["name"] = toStd(name);
  co_await service_->updateConversation(conversationId, std::move(body));
  co_return Either<void>();
})}

// Follows next_cursor until it is missing or empty and returns the members only once the list is
// complete; an error on a later page discards those already gathered. Example: answers with
// cursors "a", "b" and none take three requests and give one list.
QCoro::Task<Either<QList<ConversationMemberEntity>>> ConversationRepositoryImpl::getMembers(
    QString conversationId){GUARDED({
  QList<ConversationMemberEntity> members;
  std::optional<QString> cursor;
  QSet<QString> seenCursors;
  for (int request = 1;; ++request) {
    // The answer may be a page object or a bare array. A bare array has no cursor, so the loop
    // ends after it.
    const Json answer = co_await service_->getMembers(conversationId, cursor);
    const Json* items = nullptr;
    std::optional<QString> next;
    // Gives items something to point at when an object answer has no results. Such a page counts
    // as empty, and its cursor is still followed.
    static const Json empty = Json::array();
    if (answer.is_object()) {
      JsonFields fields(answer, QStringLiteral("members answer"), JsonFields::OnError::Throw);
      items = fields.optArray("results");
      if (!items) items = &empty;
      next = fields.optString("next_cursor");
    } else if (answer.is_array()) {
      items = &answer;
    } else {
      // Any other answer, null included, is a failure, so that it cannot pass for a conversation
      // without members.
      throw JsonTypeError("the members answer should be an object or an array");
    }
    for (const auto& item : *items) {
      requireJsonObject(item, "results");
      // Members come with a nested user or flat. A flat {"id": 7} becomes {"id": 7, "user": {"id":
      // 7}}, so the DTO finds the user's fields in one place. The nested copy is taken from item,
      // which has no user of its own.
      Json member = item;
      if (!member.contains("user")) member["user"] = item;
      members << ConversationMemberApiDto::fromJson(member).toEntity();
    }
    // The end is tested before the limit: a list whose page 1000 has no cursor is complete, while
    // a further cursor on that page fails the call. A repeated cursor fails sooner: "a", "b", "a"
    // stops at the third answer.
    if (!next || next->isEmpty()) break;
    // Members are never dropped silently: a list that does not end is reported, not cut.
    if (seenCursors.contains(*next) || request >= kMaxMemberPages)
      throw std::runtime_error("the member list is partial: its paging does not end");
    seenCursors.insert(*next);
    cursor = next;
  }
  co_return members;
})}

// Neither this nor removeMember returns the changed list; getMembers has to be called again to see
// it.
QCoro::Task<Either<void>> ConversationRepositoryImpl::addMembers(QString conversationId,
                                                                 QStringList ssoIds){GUARDED({
  Json body = Json::object();
  body["sso_ids"] = textList(ssoIds);
  co_await service_->addMembers(conversationId, std::move(body));
  co_return Either<void>();
})}

QCoro::Task<Either<void>> ConversationRepositoryImpl::removeMember(QString conversationId,
                                                                   QString ssoId){GUARDED({
  co_await service_->removeMember(conversationId, ssoId);
  co_return Either<void>();
})}

// Stores the page as the conversation's cached messages, oldest first. getMessages calls this only
// without beforeSeq, because an older page would otherwise be stored under the same conversation
// as if it were the newest.
QCoro::Task<void> ConversationRepositoryImpl::cacheNewestPage(const QString& conversationId,
                                                              const MessagesPageApiDto& page) {
  const auto scope = cacheScope();
  if (!scope) co_return;
  // Sorts by seq, counting a missing one as 0 and leaving equal ones in answer order: 12, none, 11
  // becomes none, 11, 12. This is a copy, so the page that getMessages converts keeps the
  // service's order.
  QList<MessageApiDto> sorted = page.results.value_or(QList<MessageApiDto>());
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
    return a.seq.value_or(0) < b.seq.value_or(0);
  });
  // Two lists in step: texts[i] is the message whose identifier is ids[i]. Filling both in one
  // loop keeps them the same length and order.
  QStringList texts, ids;
  for (const auto& m : sorted) {
    texts << jsonTextOf(m.toJson());
    ids << m.id;
  }
  co_await messages_->setMessages(*scope, conversationId, texts, ids);
}

// The page is cached before it is returned, so a failed cache write makes the call fail although
// the messages had arrived.
QCoro::Task<Either<MessagesPageEntity>> ConversationRepositoryImpl::getMessages(
    QString conversationId, std::optional<qint64> beforeSeq){GUARDED({
  const auto page = co_await service_->getMessages(conversationId, kPageLimit, beforeSeq);
  if (!beforeSeq) co_await cacheNewestPage(conversationId, page);
  co_return page.toEntity(conversationId);
})}

// Thread pages are not cached, whichever page is asked for.
QCoro::Task<Either<ThreadPageEntity>> ConversationRepositoryImpl::getThread(
    QString conversationId, qint64 seq, std::optional<qint64> beforeSeq){GUARDED({
  const auto page = co_await service_->getThread(conversationId, seq, kPageLimit, std::nullopt,
                                                 beforeSeq, std::nullopt);
  co_return page.toEntity(conversationId);
})}

// Accepts a bare array or an object with results. Unlike getMembers, it answers any other shape
// with an empty list instead of a failure, and it skips entries that are not objects.
QCoro::Task<Either<QList<MessageEntity>>> ConversationRepositoryImpl::getPinnedMessages(
    QString conversationId){GUARDED({
  const Json answer = co_await service_->getPinnedMessages(conversationId);
  const Json* list = &answer;
  if (answer.is_object()) {
    auto it = answer.find("results");
    // Used when the results key is missing: null is not an array, so the loop below is skipped. It
    // is static because list still points to it after this block.
    static const Json none = nullptr;
    list = it == answer.end() ? &none : &*it;
  }
  QList<MessageEntity> out;
  if (list->is_array())
    for (const auto& item : *list)
      if (item.is_object()) out << MessageApiDto::fromJson(item).toEntity(conversationId);
  co_return out;
})}

// Reads one page per call and leaves following the cursor to the caller, in contrast to
// getMembers, which reads to the end.
QCoro::Task<Either<SharedItemsPageEntity>> ConversationRepositoryImpl::getSharedItems(
    QString conversationId, SharedItemsTab tab, std::optional<QString> cursor){GUARDED({
  const auto page =
      co_await service_->getSharedItems(conversationId, wireText(tab), kPageLimit, cursor);
  co_return page.toEntity();
})}

// Optional parts enter the body only when set, so a plain message carries two keys, body and
// client_msg_id. An empty subject or attachment list counts as unset. The draft's conversation
// identifier serves both the request and the conversion of the answer.
QCoro::Task<Either<MessageEntity>> ConversationRepositoryImpl::sendMessage(MessageDraft d){GUARDED({
  Json body = Json::object();
  if (d.pageContext) body["page_context"] = *d.pageContext;
  body["body"] = toStd(d.body);
  body["client_msg_id"] = toStd(d.clientMsgId);
  if (!d.attachmentIds.isEmpty()) body["attachment_ids"] = textList(d.attachmentIds);
  if (d.subject && !d.subject->isEmpty()) body["subject"] = toStd(*d.subject);
  if (d.threadSeq) body["thread_seq"] = *d.threadSeq;
  if (d.replyToSeq) body["reply_to_seq"] = *d.replyToSeq;
  const auto dto = co_await service_->sendMessage(d.conversationId, std::move(body));
  co_return dto.toEntity(d.conversationId);
})}

// conversationId is not sent with the edit; it is handed to toEntity for the returned entity. The
// cached message keeps its old text after this call.
QCoro::Task<Either<MessageEntity>> ConversationRepositoryImpl::editMessage(QString messageId,
                                                                           QString conversationId,
                                                                           QString body){GUARDED({
  Json json = Json::object();
  json["body"] = toStd(body);
  const auto dto = co_await service_->editMessage(messageId, std::move(json));
  co_return dto.toEntity(conversationId);
})}

// The cached page is left as it is; a later getMessages without beforeSeq writes it again.
QCoro::Task<Either<void>> ConversationRepositoryImpl::deleteMessage(QString messageId){GUARDED({
  co_await service_->deleteMessage(messageId);
  co_return Either<void>();
})}

// One request covers all target conversations. The body text is sent empty, and the messages
// created by forwarding are not returned.
QCoro::Task<Either<void>> ConversationRepositoryImpl::forwardMessage(QString messageId,
                                                                     QStringList conversationIds){
    GUARDED({
      Json body{{"conversation_ids", textList(conversationIds)}, {"body", ""}};
      co_await service_->forwardMessage(messageId, std::move(body));
      co_return Either<void>();
    })}

// The caller passes the wanted state, not a toggle, and the flag picks the matching request.
// setReaction works the same way.
QCoro::Task<Either<void>> ConversationRepositoryImpl::setMessagePinned(QString messageId,
                                                                       bool pinned){GUARDED({
  if (pinned)
    co_await service_->pinMessage(messageId);
  else
    co_await service_->unpinMessage(messageId);
  co_return Either<void>();
})}

QCoro::Task<Either<void>> ConversationRepositoryImpl::setReaction(QString messageId, QString emoji,
                                                                  bool add){GUARDED({
  if (add)
    co_await service_->addReaction(messageId, emoji);
  else
    co_await service_->removeReaction(messageId, emoji);
  co_return Either<void>();
})}

// A poll travels as a message of kind "poll" through the service call that sendMessage uses. The
// question goes in twice, as the poll's question and as the message body. closes_at and thread_seq
// are left out when unset.
QCoro::Task<Either<MessageEntity>> ConversationRepositoryImpl::createPoll(PollDraft d){GUARDED({
  Json options = Json::array();
  for (const auto& o : d.options) {
    // Options are objects and not bare strings: "Yes" and "No" become [{"text": "Yes"}, {"text":
    // "No"}], in the draft's order.
    Json option = Json::object();
    option["text"] = toStd(o);
    options.push_back(option);
  }
  Json poll = Json::object();
  poll["question"] = toStd(d.question);
  poll["options"] = options;
  poll["anonymous"] = d.anonymous;
  poll["multiple"] = d.multiple;
  if (d.closesAt) poll["closes_at"] = toStd(chatjson::utcTime(*d.closesAt));
  Json body = Json::object();
  body["kind"] = "poll";
  body["body"] = toStd(d.question);
  body["client_msg_id"] = toStd(d.clientMsgId);
  if (d.threadSeq) body["thread_seq"] = *d.threadSeq;
  body["poll"] = poll;
  const auto dto = co_await service_->sendMessage(d.conversationId, std::move(body));
  co_return dto.toEntity(d.conversationId);
})}

// Finds the poll in the answer to a vote or a close, which may be the poll itself or an object
// holding it under "poll". An options array is what marks a poll: {"poll": {"options": []}} and
// {"options": []} both give one, {"ok": true} gives none.
std::optional<PollEntity> ConversationRepositoryImpl::pollFromAnswer(const Json& answer) const {
  const Json* value = &answer;
  if (answer.is_object()) {
    auto it = answer.find("poll");
    // A "poll" value that is not an object is ignored, and the answer itself is tried instead.
    if (it != answer.end() && it->is_object()) value = &*it;
  }
  if (value->is_object()) {
    auto options = value->find("options");
    if (options != value->end() && options->is_array()) return pollFrom(*value);
  }
  return std::nullopt;
}

// The option identifiers go out as numbers in the order given. An empty optional is still a
// success: the request went through, but its answer held no poll.
QCoro::Task<Either<std::optional<PollEntity>>> ConversationRepositoryImpl::votePoll(
    QString messageId, QList<qint64> optionIds){GUARDED({
  Json ids = Json::array();
  for (auto id : optionIds) ids.push_back(id);
  Json body = Json::object();
  body["options"] = ids;
  const Json answer = co_await service_->votePoll(messageId, std::move(body));
  co_return pollFromAnswer(answer);
})}

QCoro::Task<Either<std::optional<PollEntity>>> ConversationRepositoryImpl::closePoll(
    QString messageId){GUARDED({
  const Json answer = co_await service_->closePoll(messageId);
  co_return pollFromAnswer(answer);
})}

QCoro::Task<Either<void>> ConversationRepositoryImpl::markRead(QString conversationId,
                                                               qint64 seq){GUARDED({
  Json body = Json::object();
  body["seq"] = seq;
  co_await service_->markRead(conversationId, std::move(body));
  co_return Either<void>();
})}

// An empty list leaves conversation_ids out, so the body is {} and not a list of no conversations.
// Starting from an object keeps it {} rather than null.
QCoro::Task<Either<void>> ConversationRepositoryImpl::markAllRead(QStringList conversationIds){
    GUARDED({
      Json body = Json::object();
      if (!conversationIds.isEmpty()) body["conversation_ids"] = textList(conversationIds);
      co_await service_->markAllRead(std::move(body));
      co_return Either<void>();
    })}

// Without an end time the until key is left out and the body is {}.
QCoro::Task<Either<void>> ConversationRepositoryImpl::muteConversation(
    QString conversationId, std::optional<QDateTime> until){GUARDED({
  Json body = Json::object();
  if (until) body["until"] = toStd(chatjson::utcTime(*until));
  co_await service_->muteConversation(conversationId, std::move(body));
  co_return Either<void>();
})}

QCoro::Task<Either<void>> ConversationRepositoryImpl::unmuteConversation(QString conversationId){
    GUARDED({
      co_await service_->unmuteConversation(conversationId);
      co_return Either<void>();
    })}

QCoro::Task<Either<void>> ConversationRepositoryImpl::sendTyping(QString conversationId){GUARDED({
  co_await service_->sendTyping(conversationId);
  co_return Either<void>();
})}

// The client identifier is fetched first and is created on first use. If the preferences store
// throws, no activity is sent and the call fails.
QCoro::Task<Either<void>> ConversationRepositoryImpl::sendActivity(bool active){GUARDED({
  const QString clientId = co_await activityClientId();
  Json body{{"client_id", toStd(clientId)},
            {"state", active ? "active" : "away"},
            {"client_type", "desktop"}};
  co_await service_->sendActivity(std::move(body));
  co_return Either<void>();
})}

// Success with an empty optional means no status: no answer, an answer that is not an object, or a
// status that is not active. Only an exception gives a failure.
QCoro::Task<Either<std::optional<MemberStatusEntity>>> ConversationRepositoryImpl::getMyStatus() {
  try {
    const std::optional<Json> answer = co_await service_->getMyStatus();
    if (!answer) co_return std::optional<MemberStatusEntity>();
    // Points into answer, which lives in the coroutine's frame until the end. It moves to the
    // inner object for {"status": {...}} and stays on the answer for a bare status.
    const Json* value = &*answer;
    if (answer->is_object()) {
      auto it = answer->find("status");
      if (it != answer->end() && it->is_object()) value = &*it;
    }
    if (!value->is_object()) co_return std::optional<MemberStatusEntity>();
    auto status = MemberStatusApiDto::fromJson(*value).toEntity();
    // An inactive status is dropped here, so callers need not check for it themselves.
    if (status && !status->isActive()) status.reset();
    co_return status;
  } catch (...) {
    co_return left(failureFromApiCall(std::current_exception()));
  }
}

QCoro::Task<Either<void>> ConversationRepositoryImpl::setMyStatus(
    std::optional<MemberStatusEntity> status){GUARDED({
  if (!status) {
    co_await service_->clearMyStatus();
  } else {
    // expires_at is sent even without an end, as null, whereas createPoll leaves closes_at out.
    // Both arms are wrapped in Json because the conditional needs one common type.
    Json body{{"text", toStd(status->text)},
              {"emoji", toStd(status->emoji)},
              {"expires_at", status->expiresAt ? Json(toStd(chatjson::utcTime(*status->expiresAt)))
                                               : Json(nullptr)}};
    co_await service_->setMyStatus(std::move(body));
  }
  co_return Either<void>();
})}

// A missing or null auto_notes, or an answer that is not an object, is not a failure: text stays
// empty and autoNotesModeFromValue picks the mode for that case too.
QCoro::Task<Either<AutoNotesMode>> ConversationRepositoryImpl::getAutoNotes(){GUARDED({
  const Json answer = co_await service_->getPreferences();
  std::optional<QString> text;
  if (answer.is_object()) {
    auto it = answer.find("auto_notes");
    if (it != answer.end() && !it->is_null()) text = textForm(*it);
  }
  co_return autoNotesModeFromValue(text);
})}

QCoro::Task<Either<void>> ConversationRepositoryImpl::setAutoNotes(AutoNotesMode mode){GUARDED({
  Json body = Json::object();
  body["auto_notes"] = toStd(wireText(mode));
  co_await service_->updatePreferences(std::move(body));
  co_return Either<void>();
})}

QCoro::Task<Either<UnreadSummaryEntity>> ConversationRepositoryImpl::getUnreadSummary(){
    GUARDED({ co_return (co_await service_->getUnreadSummary()).toEntity(); })}

// The order matters: creating the attachment yields the upload address and identifier, then the
// file is sent with PUT, and confirmAttachment is reached only if that did not throw. The content
// type follows the extension of filePath, not the contents or fileName. A blank fileName falls
// back to the name on disk. The size is read once and serves the create body, the content-length
// header and the returned entity. An invalid upload address counts as a foreign origin.
QCoro::Task<Either<AttachmentEntity>> ConversationRepositoryImpl::uploadAttachment(
    QString filePath, std::optional<Duration> duration, bool voice, QString fileName){GUARDED({
  const QFileInfo info(filePath);
  if (!info.exists() || !info.isFile())
    throw std::runtime_error("cannot read the file " + info.fileName().toStdString());
  const QString filename = fileName.trimmed().isEmpty() ? info.fileName() : fileName.trimmed();
  const QString contentType =
      QMimeDatabase().mimeTypeForFile(filePath, QMimeDatabase::MatchExtension).name();
  const qint64 size = info.size();

  Json body{{"filename", toStd(filename)}, {"content_type", toStd(contentType)}, {"size", size}};
  if (voice) body["kind"] = "voice";
  if (duration) body["duration_ms"] = duration->milliseconds;
  const auto created = co_await service_->createAttachment(std::move(body));

  // The bytes go with the chat client's headers and tokens only to the chat service's own
  // origin; any other host gets them through the upload client, without any.
  const QUrl target(created.uploadUrl, QUrl::StrictMode);
  const QUrl chatBase(chatClient_->options().baseUrl);
  const bool own = target.isValid() && sameOrigin(target, chatBase);
  const auto& client = own ? chatClient_ : uploadClient_;

  auto file = std::make_shared<QFile>(filePath);
  if (!file->open(QIODevice::ReadOnly))
    throw std::runtime_error("cannot read the file " + filename.toStdString());
  HttpRequestOptions put = client->request("PUT", created.uploadUrl);
  put.body = std::shared_ptr<QIODevice>(file);
  put.headers.set("content-type", contentType.toUtf8());
  put.headers.set("content-length", QByteArray::number(size));
  put.sameOriginRedirectsOnly = true;
  co_await fetchOrThrow(*client, std::move(put));

  co_await service_->confirmAttachment(created.attachmentId);
  AttachmentEntity attachment;
  attachment.id = created.attachmentId;
  attachment.filename = filename;
  attachment.contentType = contentType;
  attachment.size = size;
  attachment.duration = duration;
  co_return attachment;
})}

// ---- Cache and preferences ----

QCoro::Task<QList<ConversationEntity>> ConversationRepositoryImpl::getCachedConversations(
    std::optional<ConversationKind> kind) {
  // The caller sees no failure: a missing scope, an empty cache and a store that throws a
  // std::exception all end in an empty list, the last with a log line.
  QList<ConversationEntity> out;
  const auto scope = cacheScope();
  if (!scope) co_return out;
  try {
    // These keys must match the ones getConversations writes: "all" without a kind, otherwise the
    // kind's wire text. If they differ, stored lists are no longer found.
    QString listKey = QStringLiteral("all");
    if (kind) listKey = wireText(*kind);
    const QStringList texts = co_await conversations_->getConversations(*scope, listKey);
    for (const auto& text : texts) {
      // A row that no longer reads is left out; the others still show.
      try {
        auto json = parseJson(text.toUtf8());
        // parseJson reports bad text in its result; throwing here sends it to the same handler as
        // JSON that the DTO rejects, so either way one row is lost.
        if (!json) throw JsonTypeError(json.error().toStdString());
        out << ConversationApiDto::fromJson(*json).toEntity();
      } catch (const std::exception& e) {
        consoleLog(QStringLiteral("cached conversations parse failed: ") +
                   QString::fromUtf8(e.what()));
      }
    }
  } catch (const std::exception& e) {
    consoleLog(QStringLiteral("cached conversations parse failed: ") + QString::fromUtf8(e.what()));
    out.clear();
  }
  co_return out;
}

// cacheNewestPage fills this store, so older pages read with beforeSeq are not found here.
// Failures are handled as in getCachedConversations.
QCoro::Task<QList<MessageEntity>> ConversationRepositoryImpl::getCachedMessages(
    QString conversationId) {
  QList<MessageEntity> out;
  const auto scope = cacheScope();
  if (!scope) co_return out;
  try {
    const QStringList texts = co_await messages_->getMessages(*scope, conversationId);
    out.reserve(texts.size());
    for (const auto& text : texts) {
      // Caught row by row, so one unreadable message does not cost the rest of the conversation.
      try {
        auto json = parseJson(text.toUtf8());
        if (!json) throw JsonTypeError(json.error().toStdString());
        out << MessageApiDto::fromJson(*json).toEntity(conversationId);
      } catch (const std::exception& e) {
        consoleLog(QStringLiteral("cached messages parse failed: ") + QString::fromUtf8(e.what()));
      }
    }
  } catch (const std::exception& e) {
    consoleLog(QStringLiteral("cached messages parse failed: ") + QString::fromUtf8(e.what()));
    out.clear();
  }
  co_return out;
}

// Joins one returned stream to one store subscription: JSON text arrives through source, entities
// leave through controller. Keeping both in one struct lets them go together.
struct ConversationRepositoryImpl::ConversationWatch {
  StreamController<ConversationEntity> controller;
  Subscription source;
};

Stream<ConversationEntity> ConversationRepositoryImpl::watchConversation(QString conversationId) {
  using Mapping = ConversationWatch;
  // Watches without a listener are removed here, at the next call, and not when the listener
  // leaves. The new mapping is added after this step, because it has no listener yet and would be
  // removed as well.
  std::erase_if(watches_, [](const auto& w) { return !w->controller.hasListener(); });
  auto mapping = std::make_shared<Mapping>();
  const auto scope = cacheScope();
  // Nothing is cached without a scope: the stream has no source and nothing here keeps it, so it
  // ends, with whatever listened to it, as soon as the caller lets the stream go.
  if (!scope) return mapping->controller.stream();
  // The mapping owns source, and source holds the callback. A shared pointer in the callback would
  // close a cycle and keep the watch alive after watches_ dropped it; the weak one lets a late
  // text find nothing and return.
  std::weak_ptr<Mapping> weak = mapping;
  mapping->source = conversations_->watchConversationDetail(*scope, conversationId)
                        .listen([weak](const QString& text) {
                          auto m = weak.lock();
                          if (!m) return;
                          // A text that does not read is logged and skipped, and the stream stays
                          // open for the next one.
                          try {
                            auto json = parseJson(text.toUtf8());
                            if (!json) throw JsonTypeError(json.error().toStdString());
                            m->controller.add(ConversationApiDto::fromJson(*json).toEntity());
                          } catch (const std::exception& e) {
                            consoleLog(QStringLiteral("cached conversation parse failed: ") +
                                       QString::fromUtf8(e.what()));
                          }
                        });
  // The mapping lives as long as the returned stream is listened to through this repository.
  watches_.push_back(mapping);
  return mapping->controller.stream();
}

// The two stores are cleared in turn, messages last, and without a guard, so an exception reaches
// the awaiting caller.
QCoro::Task<void> ConversationRepositoryImpl::clearCachedConversations() {
  co_await conversations_->clear();
  co_await messages_->clear();
}

// This and the next three methods pass straight through to the preferences store. They take no
// cache scope and have no guard, so what the store throws reaches the caller.
QCoro::Task<QStringList> ConversationRepositoryImpl::getTabOrder() {
  co_return co_await preferences_->getTabOrder();
}
QCoro::Task<void> ConversationRepositoryImpl::saveTabOrder(QStringList order) {
  co_await preferences_->saveTabOrder(order);
}
QCoro::Task<QStringList> ConversationRepositoryImpl::getRecentSearches() {
  co_return co_await preferences_->getRecentSearches();
}
QCoro::Task<void> ConversationRepositoryImpl::saveRecentSearches(QStringList searches) {
  co_await preferences_->saveRecentSearches(searches);
}

// An empty stored text counts as none. A new identifier is saved before it is returned, so that
// later calls can find the same one.
QCoro::Task<QString> ConversationRepositoryImpl::activityClientId() {
  const auto stored = co_await preferences_->getActivityClientId();
  if (stored && !stored->isEmpty()) co_return *stored;
  // A random UUID in its 36-character form; Qt would add braces by default.
  const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
  co_await preferences_->setActivityClientId(id);
  co_return id;
}

// ---- Meetings ----

QCoro::Task<Either<MeetingEntity>> MeetingRepositoryImpl::createMeeting(
    QString title, QDateTime startsAt, qint64 durationMinutes, QString timezone, QString repeat,
    qint64 reminderMinutes, bool remindGuests, QStringList memberSsoIds, QStringList guestEmails,
    std::optional<QString> conversationId){GUARDED({
  Json body{{"title", toStd(title)},
            {"starts_at", toStd(chatjson::utcTime(startsAt))},
            {"duration_minutes", durationMinutes},
            {"timezone", toStd(timezone)},
            {"repeat", toStd(repeat)},
            {"reminder_minutes", reminderMinutes},
            {"remind_guests", remindGuests},
            {"member_sso_ids", textList(memberSsoIds)},
            {"guest_emails", textList(guestEmails)},
            {"conversation_id", chatjson::text(conversationId)},
            {"source", "tarvo"}};
  auto meeting = (co_await service_->createMeeting(std::move(body))).toEntity();
  if (!meeting) co_return left(OtherFailure(QStringLiteral("The created meeting has no start")));
  co_return *meeting;
})}

// An open end is left out of the query, and unread = false leaves the filter out instead of
// sending false. A meeting whose DTO gives no entity is skipped, so it does not hide the others.
QCoro::Task<Either<QList<MeetingEntity>>> MeetingRepositoryImpl::getMeetings(
    std::optional<QDateTime> from, std::optional<QDateTime> to, bool unread){GUARDED({
  std::optional<QString> fromText, toText;
  if (from) fromText = chatjson::utcTime(*from);
  if (to) toText = chatjson::utcTime(*to);
  std::optional<bool> unreadOnly;
  if (unread) unreadOnly = true;
  const Json answer = co_await service_->getMeetings(fromText, toText, unreadOnly);
  QList<MeetingEntity> out;
  for (const auto& item : answer)
    if (auto m = MeetingApiDto::fromJson(item).toEntity()) out << *m;
  co_return out;
})}

// A single meeting cannot be skipped as in getMeetings, so a DTO without an entity becomes a
// failure, returned directly and not through the catch. enterMeeting does the same.
QCoro::Task<Either<MeetingEntity>> MeetingRepositoryImpl::getMeeting(QString meetingId){GUARDED({
  auto meeting = (co_await service_->getMeeting(meetingId)).toEntity();
  if (!meeting) co_return left(OtherFailure(QStringLiteral("The meeting has no start")));
  co_return *meeting;
})}

QCoro::Task<Either<MeetingEntity>> MeetingRepositoryImpl::enterMeeting(QString code){GUARDED({
  auto meeting = (co_await service_->enterMeeting(code)).toEntity();
  if (!meeting) co_return left(OtherFailure(QStringLiteral("The meeting has no start")));
  co_return *meeting;
})}

// The response is sent as given, so the caller must pass a text the service knows.
QCoro::Task<Either<void>> MeetingRepositoryImpl::rsvp(QString meetingId, QString response){GUARDED({
  Json body = Json::object();
  body["response"] = toStd(response);
  co_await service_->rsvp(meetingId, std::move(body));
  co_return Either<void>();
})}

// ---- User directory ----

QCoro::Task<Either<UsersPageEntity>> UserRepositoryImpl::getUsers(std::optional<qint64> page,
                                                                  std::optional<QString> search) {
  // The storage read is inside the guard too, so a store that throws gives a failure and not an
  // exception.
  GUARDED({
    std::optional<qint64> organization;
    const auto stored = co_await storage_->read(QStringLiteral("organization_id"));
    if (stored) {
      // The stored text must be a decimal number: "42" gives 42, while "42a" leaves ok false and
      // the users are requested without an organization.
      bool ok = false;
      const qint64 id = stored->toLongLong(&ok, 10);
      if (ok) organization = id;
    }
    co_return (co_await service_->getUsers(organization, page, search)).toEntity();
  })
}
