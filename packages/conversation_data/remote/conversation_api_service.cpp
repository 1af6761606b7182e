/*
 * Builds the method, path, query and body of each chat service request and awaits it through the
 * service's caller. Methods with a typed result read the answer through that type's fromJson;
 * those returning Json hand it on raw, and those returning void drop it, though a failure still
 * throws. Ids given as text go through seg before they join a path. Reading the member's own
 * status is the exception: it uses the HTTP client directly so that one error status can become an
 * ordinary result.
 */
#include "conversation_data/remote/conversation_api_service.h"

#include "common/url_path.h"

namespace {
// Shortens the path expressions below. Any new text put into a path belongs in this call, as a raw
// "/" or "?" in it would change the path's structure.
QString seg(const QString& id) { return pathSegment(id); }
}  // namespace

// Despite its name it serves any HTTP method, as the POST and PATCH calls below show. It contains
// co_await and names caller_, so it works only inside a coroutine member of a class with that
// field. The request is awaited first, then its answer is read, so a failed request throws before
// fromJson runs.
#define GET_TYPED(Type, ...) Type::fromJson(co_await caller_.call(__VA_ARGS__))

// Parameters are taken by value here and in the other coroutines, so they live in the coroutine
// frame. A reference could dangle once the caller's temporaries are gone and the task is still
// suspended.
QCoro::Task<ConversationsPageApiDto> ConversationApiService::getConversations(
    std::optional<QString> q, QStringList kind, std::optional<bool> meeting,
    std::optional<bool> agents, std::optional<bool> support, qint64 limit,
    std::optional<QString> cursor) {
  // `kind` is a list and goes through addAll under one key, while the other filters are single
  // optional values.
  const QueryList query = QueryBuilder()
                              .add("q", q)
                              .addAll("kind", kind)
                              .add("meeting", meeting)
                              .add("agents", agents)
                              .add("support", support)
                              .add("limit", std::optional<qint64>(limit))
                              .add("cursor", cursor)
                              .build();
  co_return GET_TYPED(ConversationsPageApiDto, "GET", "api/conversations/", query);
}

// Asks a separate path but reads the same page type as getConversations, so both lists can be
// handled alike.
QCoro::Task<ConversationsPageApiDto> ConversationApiService::getAgentConversations(
    std::optional<QString> agentId, qint64 limit, std::optional<QString> cursor) {
  const QueryList query = QueryBuilder()
                              .add("agent_id", agentId)
                              .add("limit", std::optional<qint64>(limit))
                              .add("cursor", cursor)
                              .build();
  co_return GET_TYPED(ConversationsPageApiDto, "GET", "api/conversations/agent/", query);
}

QCoro::Task<ConversationApiDto> ConversationApiService::getConversation(QString id) {
  co_return GET_TYPED(ConversationApiDto, "GET", "api/conversations/" + seg(id) + "/");
}

QCoro::Task<ConversationApiDto> ConversationApiService::createConversation(Json body) {
  // The empty braces fill the query position so that the body lands in the next one. The body is
  // moved because this coroutine owns it and does not use it again.
  co_return GET_TYPED(ConversationApiDto, "POST", "api/conversations/", {}, std::move(body));
}

QCoro::Task<ConversationApiDto> ConversationApiService::createDirectConversation(Json body) {
  co_return GET_TYPED(ConversationApiDto, "POST", "api/conversations/dm/", {}, std::move(body));
}

// The answer is not read, so a caller that needs the changed conversation has to ask for it with
// getConversation.
QCoro::Task<void> ConversationApiService::updateConversation(QString id, Json body) {
  co_await caller_.call("PATCH", "api/conversations/" + seg(id) + "/", {}, std::move(body));
}

QCoro::Task<UnreadSummaryApiDto> ConversationApiService::getUnreadSummary() {
  co_return GET_TYPED(UnreadSummaryApiDto, "GET", "api/conversations/unread-summary/");
}

// Works across conversations and so takes no id; markRead below is the form for a single one.
QCoro::Task<void> ConversationApiService::markAllRead(Json body) {
  co_await caller_.call("POST", "api/conversations/read-all/", {}, std::move(body));
}

QCoro::Task<void> ConversationApiService::markRead(QString id, Json body) {
  co_await caller_.call("POST", "api/conversations/" + seg(id) + "/read/", {}, std::move(body));
}

// Muting and unmuting share one path and differ by method: PUT with a body sets the mute, DELETE
// without one removes it.
QCoro::Task<void> ConversationApiService::muteConversation(QString id, Json body) {
  co_await caller_.call("PUT", "api/conversations/" + seg(id) + "/mute/", {}, std::move(body));
}

QCoro::Task<void> ConversationApiService::unmuteConversation(QString id) {
  co_await caller_.call("DELETE", "api/conversations/" + seg(id) + "/mute/");
}

// The answer is returned as raw JSON, so its shape is not checked here. The cursor is the only
// query value; the page size is not sent.
QCoro::Task<Json> ConversationApiService::getMembers(QString id, std::optional<QString> cursor) {
  co_return co_await caller_.call("GET", "api/conversations/" + seg(id) + "/members/",
                                  QueryBuilder().add("cursor", cursor).build());
}

QCoro::Task<void> ConversationApiService::addMembers(QString id, Json body) {
  co_await caller_.call("POST", "api/conversations/" + seg(id) + "/members/", {}, std::move(body));
}

// The two ids are encoded separately, conversation first and member second. Both are texts, so
// swapping them would compile and address another resource.
QCoro::Task<void> ConversationApiService::removeMember(QString id, QString ssoId) {
  co_await caller_.call("DELETE", "api/conversations/" + seg(id) + "/members/" + seg(ssoId) + "/");
}

QCoro::Task<MessagesPageApiDto> ConversationApiService::getMessages(
    QString id, qint64 limit, std::optional<qint64> beforeSeq) {
  // The method's `limit` is a plain number, wrapped to match the optional values given to the
  // query builder; `beforeSeq` already is one.
  const QueryList query = QueryBuilder()
                              .add("limit", std::optional<qint64>(limit))
                              .add("before_seq", beforeSeq)
                              .build();
  co_return GET_TYPED(MessagesPageApiDto, "GET", "api/conversations/" + seg(id) + "/messages/",
                      query);
}

// Posts to the same path getMessages reads from, and returns the message as the service answered
// it.
QCoro::Task<MessageApiDto> ConversationApiService::sendMessage(QString id, Json body) {
  co_return GET_TYPED(MessageApiDto, "POST", "api/conversations/" + seg(id) + "/messages/", {},
                      std::move(body));
}

QCoro::Task<ThreadPageApiDto> ConversationApiService::getThread(QString id, qint64 threadSeq,
                                                                qint64 limit,
                                                                std::optional<qint64> page,
                                                                std::optional<qint64> beforeSeq,
                                                                std::optional<qint64> afterSeq) {
  // The page number and both seq bounds are passed on independently; nothing here stops a caller
  // from giving several at once.
  const QueryList query = QueryBuilder()
                              .add("limit", std::optional<qint64>(limit))
                              .add("page", page)
                              .add("before_seq", beforeSeq)
                              .add("after_seq", afterSeq)
                              .build();
  co_return GET_TYPED(ThreadPageApiDto, "GET",
                      "api/conversations/" + seg(id) + "/threads/" + pathSegment(threadSeq) + "/",
                      query);
}

QCoro::Task<Json> ConversationApiService::getPinnedMessages(QString id) {
  co_return co_await caller_.call("GET", "api/conversations/" + seg(id) + "/pins/");
}

// `tab` goes into the query as given; its values are not checked here.
QCoro::Task<SharedItemsPageApiDto> ConversationApiService::getSharedItems(
    QString id, QString tab, qint64 limit, std::optional<QString> cursor) {
  const QueryList query = QueryBuilder()
                              .add("tab", std::optional<QString>(tab))
                              .add("limit", std::optional<qint64>(limit))
                              .add("cursor", cursor)
                              .build();
  co_return GET_TYPED(SharedItemsPageApiDto, "GET", "api/conversations/" + seg(id) + "/shared/",
                      query);
}

QCoro::Task<void> ConversationApiService::sendTyping(QString id) {
  co_await caller_.call("POST", "api/conversations/" + seg(id) + "/typing/");
}

// From here on the message requests name the message alone, with no conversation id in the path.
QCoro::Task<MessageApiDto> ConversationApiService::editMessage(QString messageId, Json body) {
  co_return GET_TYPED(MessageApiDto, "PATCH", "api/messages/" + seg(messageId) + "/", {},
                      std::move(body));
}

QCoro::Task<void> ConversationApiService::deleteMessage(QString messageId) {
  co_await caller_.call("DELETE", "api/messages/" + seg(messageId) + "/");
}

// The answer is dropped, so the caller does not learn from here which messages the forward
// created.
QCoro::Task<void> ConversationApiService::forwardMessage(QString messageId, Json body) {
  co_await caller_.call("POST", "api/messages/" + seg(messageId) + "/forward/", {},
                        std::move(body));
}

// Pinning and unpinning use PUT and DELETE on the same path, with no body.
QCoro::Task<void> ConversationApiService::pinMessage(QString messageId) {
  co_await caller_.call("PUT", "api/messages/" + seg(messageId) + "/pin/");
}

QCoro::Task<void> ConversationApiService::unpinMessage(QString messageId) {
  co_await caller_.call("DELETE", "api/messages/" + seg(messageId) + "/pin/");
}

// The emoji is itself a path segment, so it needs encoding like an id: a keycap emoji can begin
// with "#", which left raw would start the URL's fragment and cut the path short. removeReaction
// must build the same path to name the same reaction.
QCoro::Task<void> ConversationApiService::addReaction(QString messageId, QString emoji) {
  co_await caller_.call("PUT", "api/messages/" + seg(messageId) + "/reactions/" + seg(emoji) + "/");
}

QCoro::Task<void> ConversationApiService::removeReaction(QString messageId, QString emoji) {
  co_await caller_.call("DELETE",
                        "api/messages/" + seg(messageId) + "/reactions/" + seg(emoji) + "/");
}

// The poll's answer comes back as raw JSON, both here and from closePoll, and is left for the
// caller to read.
QCoro::Task<Json> ConversationApiService::votePoll(QString messageId, Json body) {
  co_return co_await caller_.call("PUT", "api/messages/" + seg(messageId) + "/poll/vote/", {},
                                  std::move(body));
}

QCoro::Task<Json> ConversationApiService::closePoll(QString messageId) {
  co_return co_await caller_.call("POST", "api/messages/" + seg(messageId) + "/poll/close/");
}

QCoro::Task<CreateAttachmentApiDto> ConversationApiService::createAttachment(Json body) {
  co_return GET_TYPED(CreateAttachmentApiDto, "POST", "api/attachments/", {}, std::move(body));
}

QCoro::Task<void> ConversationApiService::confirmAttachment(QString attachmentId) {
  co_await caller_.call("POST", "api/attachments/" + seg(attachmentId) + "/confirm/");
}

QCoro::Task<std::optional<Json>> ConversationApiService::getMyStatus() {
  // A member who never set a status gets 404, an ordinary answer at every start: it is read as
  // "no status" here rather than thrown and caught, since unwinding costs far more than the check.
  HttpRequestOptions options = caller_.client()->request("GET", "api/me/status/");
  // Set by hand because this request is built here and does not go through caller_.call. It must
  // precede the fetch, which takes the options by move.
  options.sameOriginRedirectsOnly = true;
  auto answer = co_await caller_.client()->fetch(std::move(options));
  // fetch reports a failure as a value instead of throwing, which is what lets the 404 be told
  // apart without an exception.
  if (answer) co_return std::move(answer->data);
  // The response is tested before its status because an error may come without one, for example
  // when the connection failed. Only 404 becomes "no status"; a 401 or a 500 goes on to the throw.
  if (answer.error().response && answer.error().response->statusCode == 404) co_return std::nullopt;
  // Keeps the error type the same as for the other requests, so callers need no special handling
  // for this one.
  throw ApiRequestError(std::move(answer.error()));
}

QCoro::Task<void> ConversationApiService::setMyStatus(Json body) {
  co_await caller_.call("PUT", "api/me/status/", {}, std::move(body));
}

QCoro::Task<void> ConversationApiService::clearMyStatus() {
  co_await caller_.call("DELETE", "api/me/status/");
}

QCoro::Task<void> ConversationApiService::sendActivity(Json body) {
  co_await caller_.call("POST", "api/me/activity/", {}, std::move(body));
}

QCoro::Task<Json> ConversationApiService::getPreferences() {
  co_return co_await caller_.call("GET", "api/me/preferences/");
}

// PATCH sends the changes given in the body, where setMyStatus uses PUT.
QCoro::Task<void> ConversationApiService::updatePreferences(Json body) {
  co_await caller_.call("PATCH", "api/me/preferences/", {}, std::move(body));
}

// ---- Meetings ----

QCoro::Task<MeetingApiDto> MeetingApiService::createMeeting(Json body) {
  co_return GET_TYPED(MeetingApiDto, "POST", "api/meetings/", {}, std::move(body));
}

QCoro::Task<Json> MeetingApiService::getMeetings(std::optional<QString> from,
                                                 std::optional<QString> to,
                                                 std::optional<bool> unread) {
  // Held in a local so that its type can be checked before it is handed out.
  Json answer = co_await caller_.call(
      "GET", "api/meetings/",
      QueryBuilder().add("from", from).add("to", to).add("unread", unread).build());
  // Checks the outer array only; the elements are passed on unread, so an odd one shows up when
  // the caller reads it.
  if (!answer.is_array()) throw JsonTypeError("the meetings answer should be an array");
  co_return answer;
}

QCoro::Task<MeetingApiDto> MeetingApiService::getMeeting(QString meetingId) {
  co_return GET_TYPED(MeetingApiDto, "GET", "api/meetings/" + seg(meetingId) + "/");
}

// Addresses the meeting by its code instead of its id, under a path of its own, and returns the
// meeting entered.
QCoro::Task<MeetingApiDto> MeetingApiService::enterMeeting(QString code) {
  co_return GET_TYPED(MeetingApiDto, "POST", "api/meetings/by-code/" + seg(code) + "/enter/");
}

QCoro::Task<void> MeetingApiService::rsvp(QString meetingId, Json body) {
  co_await caller_.call("POST", "api/meetings/" + seg(meetingId) + "/rsvp/", {}, std::move(body));
}

// ---- User directory ----

QCoro::Task<UsersPageApiDto> UserApiService::getUsers(std::optional<qint64> organization,
                                                      std::optional<qint64> page,
                                                      std::optional<QString> search) {
  // `page` and `organization` have the same type and stand in another order here than in the
  // parameter list, so match them by key name when editing.
  const QueryList query = QueryBuilder()
                              .add("page", page)
                              .add("search", search)
                              .add("organization", organization)
                              .build();
  // This path has no "api/" prefix, unlike the others in use here.
  co_return GET_TYPED(UsersPageApiDto, "GET", "users/", query);
}
