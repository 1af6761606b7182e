/*
 * Declares three service classes that each wrap a ServiceCaller around an HttpClient handed in at
 * construction. Apart from the client accessor, their methods are coroutines that the caller
 * awaits for the answer. Typed results are transfer objects still to be turned into entities, and
 * Json results are raw answers the caller reads. The classes keep no state besides the caller, so
 * no order of calls is imposed here.
 */
#pragma once
// The chat service's REST endpoints, one method per endpoint, on the chat client. A status
// outside 2xx, a transport failure or a time-out throws ApiRequestError; an answer that does not
// read as the expected transfer object throws JsonTypeError. Identifiers reach the path through
// pathSegment, so none can change which resource a request names.
#include "common/domain_resources/api_call.h"
#include "conversation_data/models/chat_dtos.h"

#include <memory>

// The coroutines reach caller_ through `this`, so the service must stay alive until its pending
// tasks have finished.
class ConversationApiService {
public:
  explicit ConversationApiService(std::shared_ptr<HttpClient> client)
      : caller_(std::move(client)) {}
  // Returns a reference tied to this service; copy the pointer to keep the client for longer.
  const std::shared_ptr<HttpClient>& client() const { return caller_.client(); }

  // The three flags are neighbours of one type, so swapped arguments compile silently. An empty
  // optional means the filter was not given, which differs from false.
  QCoro::Task<ConversationsPageApiDto> getConversations(std::optional<QString> q, QStringList kind,
                                                        std::optional<bool> meeting,
                                                        std::optional<bool> agents,
                                                        std::optional<bool> support, qint64 limit,
                                                        std::optional<QString> cursor);
  QCoro::Task<ConversationsPageApiDto> getAgentConversations(std::optional<QString> agentId,
                                                             qint64 limit,
                                                             std::optional<QString> cursor);
  // Ids are passed raw; the implementation encodes them, so encoding them beforehand would do it
  // twice.
  QCoro::Task<ConversationApiDto> getConversation(QString conversationId);
  QCoro::Task<ConversationApiDto> createConversation(Json body);
  QCoro::Task<ConversationApiDto> createDirectConversation(Json body);
  QCoro::Task<void> updateConversation(QString conversationId, Json body);
  QCoro::Task<UnreadSummaryApiDto> getUnreadSummary();
  // A void task still has to be awaited, as its exception reaches the caller only that way.
  QCoro::Task<void> markAllRead(Json body);
  QCoro::Task<void> markRead(QString conversationId, Json body);
  QCoro::Task<void> muteConversation(QString conversationId, Json body);
  QCoro::Task<void> unmuteConversation(QString conversationId);
  // Raw JSON, one page at a time: pass no cursor for the first page.
  QCoro::Task<Json> getMembers(QString conversationId, std::optional<QString> cursor);
  QCoro::Task<void> addMembers(QString conversationId, Json body);
  QCoro::Task<void> removeMember(QString conversationId, QString ssoId);
  // `beforeSeq` is a message's sequence number, not its id; leave it out to ask without that
  // bound.
  QCoro::Task<MessagesPageApiDto> getMessages(QString conversationId, qint64 limit,
                                              std::optional<qint64> beforeSeq);
  QCoro::Task<MessageApiDto> sendMessage(QString conversationId, Json body);
  // Five integers follow the id, three of them optional, and a plain number converts to an
  // optional silently, so check the order at each call.
  QCoro::Task<ThreadPageApiDto> getThread(QString conversationId, qint64 threadSeq, qint64 limit,
                                          std::optional<qint64> page,
                                          std::optional<qint64> beforeSeq,
                                          std::optional<qint64> afterSeq);
  QCoro::Task<Json> getPinnedMessages(QString conversationId);
  QCoro::Task<SharedItemsPageApiDto> getSharedItems(QString conversationId, QString tab,
                                                    qint64 limit, std::optional<QString> cursor);
  QCoro::Task<void> sendTyping(QString conversationId);
  // Returns the edited message, so no second request is needed to show the change.
  QCoro::Task<MessageApiDto> editMessage(QString messageId, Json body);
  QCoro::Task<void> deleteMessage(QString messageId);
  QCoro::Task<void> forwardMessage(QString messageId, Json body);
  QCoro::Task<void> pinMessage(QString messageId);
  QCoro::Task<void> unpinMessage(QString messageId);
  // `emoji` is placed in the path percent-encoded.
  QCoro::Task<void> addReaction(QString messageId, QString emoji);
  QCoro::Task<void> removeReaction(QString messageId, QString emoji);
  // The answer is raw JSON and is not read as a message.
  QCoro::Task<Json> votePoll(QString messageId, Json body);
  QCoro::Task<Json> closePoll(QString messageId);
  QCoro::Task<CreateAttachmentApiDto> createAttachment(Json body);
  QCoro::Task<void> confirmAttachment(QString attachmentId);
  // No value: the member has no status (the service answered 404).
  QCoro::Task<std::optional<Json>> getMyStatus();
  QCoro::Task<void> setMyStatus(Json body);
  QCoro::Task<void> clearMyStatus();
  QCoro::Task<void> sendActivity(Json body);
  QCoro::Task<Json> getPreferences();
  QCoro::Task<void> updatePreferences(Json body);

private:
  // Holds the shared client, so the client lives at least as long as this service.
  ServiceCaller caller_;
};

class MeetingApiService {
public:
  explicit MeetingApiService(std::shared_ptr<HttpClient> client) : caller_(std::move(client)) {}
  QCoro::Task<MeetingApiDto> createMeeting(Json body);
  // The answer must be an array of meeting objects.
  QCoro::Task<Json> getMeetings(std::optional<QString> from, std::optional<QString> to,
                                std::optional<bool> unread);
  QCoro::Task<MeetingApiDto> getMeeting(QString meetingId);
  // Takes the meeting's code, while getMeeting and rsvp take its id; both are texts, so the
  // compiler cannot catch a mix-up.
  QCoro::Task<MeetingApiDto> enterMeeting(QString code);
  QCoro::Task<void> rsvp(QString meetingId, Json body);

private:
  ServiceCaller caller_;
};

// Separate from the chat classes, but it can share their client, as it takes the same kind of
// pointer.
class UserApiService {
public:
  explicit UserApiService(std::shared_ptr<HttpClient> client) : caller_(std::move(client)) {}
  // The organization comes before the page, and both have the same type, so a swap would compile.
  QCoro::Task<UsersPageApiDto> getUsers(std::optional<qint64> organization,
                                        std::optional<qint64> page, std::optional<QString> search);

private:
  ServiceCaller caller_;
};
