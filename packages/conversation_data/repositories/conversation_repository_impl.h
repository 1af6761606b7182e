/*
 * Declares the implementations behind the chat, meeting and user-directory interfaces, which sit
 * on top of shared API services. Network calls are coroutines yielding an Either, while cached
 * reads, preferences and the watch give plain values or a stream. The parse methods are
 * synchronous and take a JSON body, so they are called without awaiting. Chat data lives in the
 * stores behind the shared pointers; besides those pointers the chat repository keeps just its
 * list of live watches.
 */
#pragma once
// The one implementation of the chat repositories. Every network operation runs inside one guard:
// the HTTP client's error becomes ServerFailure (decoded body, status or -1), anything else
// (an answer that does not read, a failed cache write, a file error) OtherFailure. The network
// reads of lists, details and the newest message page write the local chat cache under the cache
// scope of the member's "chat" application; without that application nothing is cached.
#include "auth_data/interceptors/interceptors.h"
#include "common/domain_resources/auth_session.h"
#include "conversation_data/local/chat_local_sources.h"
#include "conversation_data/remote/conversation_api_service.h"
#include "conversation_domain/repositories/conversation_repository.h"

// The public coroutine methods take arguments by value, so these live in the coroutine's frame
// across suspensions and may be temporaries at the call. The frame holds this as a plain pointer,
// so the repository must outlive every call still running.
class ConversationRepositoryImpl : public ConversationRepository {
public:
  // The pointers are stored and nothing is requested yet. They must not be null, as the methods
  // use them without a check.
  ConversationRepositoryImpl(std::shared_ptr<ConversationApiService> service,
                             std::shared_ptr<HttpClient> chatClient,
                             std::shared_ptr<HttpClient> uploadClient,
                             std::shared_ptr<ConversationPreferencesSource> preferences,
                             std::shared_ptr<ConversationsLocalSource> conversations,
                             std::shared_ptr<MessagesLocalSource> messages,
                             std::shared_ptr<AuthSession> session);

  // Gives one page; the caller passes on the cursor to read further. Only a page read without
  // cursor and search can become the cached list.
  QCoro::Task<Either<ConversationsPageEntity>> getConversations(
      std::optional<QString> search, QList<ConversationKind> kinds, std::optional<bool> meeting,
      bool includeAgents, std::optional<QString> cursor) override;
  QCoro::Task<Either<ConversationsPageEntity>> getAgentConversations(
      std::optional<QString> cursor) override;
  QCoro::Task<Either<ConversationEntity>> getConversation(QString conversationId) override;
  QCoro::Task<Either<ConversationEntity>> createConversation(ConversationKind kind, QString name,
                                                             QStringList memberSsoIds) override;
  QCoro::Task<Either<ConversationEntity>> createDirectConversation(QString ssoId) override;
  QCoro::Task<Either<void>> setConversationArchived(QString conversationId, bool archived) override;
  QCoro::Task<Either<void>> renameConversation(QString conversationId, QString name) override;
  // Gives the whole list or a failure, not a part of it; a long list takes several requests.
  QCoro::Task<Either<QList<ConversationMemberEntity>>> getMembers(QString conversationId) override;
  QCoro::Task<Either<void>> addMembers(QString conversationId, QStringList ssoIds) override;
  QCoro::Task<Either<void>> removeMember(QString conversationId, QString ssoId) override;
  // Without beforeSeq the page also goes to the cache; with it the cache is left alone.
  QCoro::Task<Either<MessagesPageEntity>> getMessages(QString conversationId,
                                                      std::optional<qint64> beforeSeq) override;
  QCoro::Task<Either<ThreadPageEntity>> getThread(QString conversationId, qint64 seq,
                                                  std::optional<qint64> beforeSeq) override;
  QCoro::Task<Either<QList<MessageEntity>>> getPinnedMessages(QString conversationId) override;
  QCoro::Task<Either<SharedItemsPageEntity>> getSharedItems(QString conversationId,
                                                            SharedItemsTab tab,
                                                            std::optional<QString> cursor) override;
  QCoro::Task<Either<MessageEntity>> sendMessage(MessageDraft draft) override;
  QCoro::Task<Either<MessageEntity>> editMessage(QString messageId, QString conversationId,
                                                 QString body) override;
  QCoro::Task<Either<void>> deleteMessage(QString messageId) override;
  QCoro::Task<Either<void>> forwardMessage(QString messageId, QStringList conversationIds) override;
  QCoro::Task<Either<void>> setMessagePinned(QString messageId, bool pinned) override;
  QCoro::Task<Either<void>> setReaction(QString messageId, QString emoji, bool add) override;
  QCoro::Task<Either<MessageEntity>> createPoll(PollDraft draft) override;
  // The optional inside the Either keeps two outcomes apart: a left is a failed call, an empty
  // right is a vote that went through without a poll in the answer.
  QCoro::Task<Either<std::optional<PollEntity>>> votePoll(QString messageId,
                                                          QList<qint64> optionIds) override;
  QCoro::Task<Either<std::optional<PollEntity>>> closePoll(QString messageId) override;
  QCoro::Task<Either<void>> markRead(QString conversationId, qint64 seq) override;
  QCoro::Task<Either<void>> markAllRead(QStringList conversationIds) override;
  QCoro::Task<Either<void>> muteConversation(QString conversationId,
                                             std::optional<QDateTime> until) override;
  QCoro::Task<Either<void>> unmuteConversation(QString conversationId) override;
  QCoro::Task<Either<void>> sendTyping(QString conversationId) override;
  QCoro::Task<Either<void>> sendActivity(bool active) override;
  // An empty optional is a success and also covers a status that is no longer active.
  QCoro::Task<Either<std::optional<MemberStatusEntity>>> getMyStatus() override;
  // Passing no status clears the current one; a status without expiresAt is sent with a null
  // expiry.
  QCoro::Task<Either<void>> setMyStatus(std::optional<MemberStatusEntity> status) override;
  QCoro::Task<Either<AutoNotesMode>> getAutoNotes() override;
  QCoro::Task<Either<void>> setAutoNotes(AutoNotesMode mode) override;
  QCoro::Task<Either<UnreadSummaryEntity>> getUnreadSummary() override;
  // fileName replaces the name on disk unless it is blank, as the default is. filePath must name
  // an existing regular file, and its size should stay the same during the upload, since it is
  // declared beforehand.
  QCoro::Task<Either<AttachmentEntity>> uploadAttachment(QString filePath,
                                                         std::optional<Duration> duration,
                                                         bool voice,
                                                         QString fileName = {}) override;

  // Cached reads return a bare list: empty can mean nothing stored, no scope or a failed read, and
  // the caller cannot tell which.
  QCoro::Task<QList<ConversationEntity>> getCachedConversations(
      std::optional<ConversationKind> kind) override;
  QCoro::Task<QList<MessageEntity>> getCachedMessages(QString conversationId) override;
  // Passes on what the local detail store supplies and sends no request itself; getConversation is
  // the call that fetches a conversation and writes its detail.
  Stream<ConversationEntity> watchConversation(QString conversationId) override;
  QCoro::Task<void> clearCachedConversations() override;
  QCoro::Task<QStringList> getTabOrder() override;
  QCoro::Task<void> saveTabOrder(QStringList order) override;
  QCoro::Task<QStringList> getRecentSearches() override;
  QCoro::Task<void> saveRecentSearches(QStringList searches) override;

  std::optional<MessageEntity> parseRealtimeMessage(const Json& body) override;
  std::optional<MessageEntity> parseEditedMessage(const Json& body) override;
  std::optional<MessageDeletion> parseDeletedMessage(const Json& body) override;
  std::optional<MessagePinChange> parseMessagePinned(const Json& body) override;
  std::optional<PollChange> parsePollChanged(const Json& body) override;
  std::optional<ReactionChange> parseReactionChanged(const Json& body) override;
  std::optional<AttachmentUpdate> parseUpdatedAttachment(const Json& body) override;
  std::optional<TypingEventEntity> parseTypingEvent(const Json& body) override;
  std::optional<MemberReadChange> parseMemberRead(const Json& body) override;
  // Returns a shared pointer where the neighbouring methods return an optional, so a missing
  // result shows as null.
  std::shared_ptr<AgentDeltaEntity> parseAgentDelta(const Json& body) override;
  std::optional<UserStatusChange> parseUserStatus(const Json& body) override;
  std::optional<PresenceChange> parsePresenceChanged(const Json& body) override;
  std::optional<PresenceInCallChange> parsePresenceInCall(const Json& body) override;
  std::optional<IncomingMessageNotice> parseIncomingMessage(const Json& body) override;
  std::optional<QString> parseUnreadChanged(const Json& body) override;
  std::optional<QList<ReadAllItem>> parseReadAll(const Json& body) override;
  std::optional<ConversationEntity> parseAddedConversation(const Json& body) override;

  // The activity client identifier: the stored one, or a new one that is then stored.
  QCoro::Task<QString> activityClientId();
  // The cache scope now: the digest of the "chat" application's token, none without one.
  std::optional<QString> cacheScope() const;

private:
  // Takes references, unlike the public coroutines. getMessages awaits it at once and keeps both
  // values in its own frame; starting it without awaiting could leave them dangling.
  QCoro::Task<void> cacheNewestPage(const QString& conversationId, const MessagesPageApiDto& page);
  // Shared by votePoll and closePoll, so both read their answers alike.
  std::optional<PollEntity> pollFromAnswer(const Json& answer) const;

  std::shared_ptr<ConversationApiService> service_;
  // Sends an uploaded file when the upload address has the same origin as this client's base
  // address; other requests go through service_.
  std::shared_ptr<HttpClient> chatClient_;
  // Sends the file when the upload address has another origin or is not a valid URL.
  std::shared_ptr<HttpClient> uploadClient_;
  std::shared_ptr<ConversationPreferencesSource> preferences_;
  std::shared_ptr<ConversationsLocalSource> conversations_;
  std::shared_ptr<MessagesLocalSource> messages_;
  // Asked for the "chat" application whenever a cache scope is needed.
  std::shared_ptr<AuthSession> session_;
  // Live conversation watches; one whose stream nobody listens to any more is let go.
  struct ConversationWatch;
  // These shared pointers keep the watches alive, since the store callback holds a weak one.
  // Entries are removed when watchConversation is next called, so a finished watch can stay until
  // then.
  std::vector<std::shared_ptr<ConversationWatch>> watches_;
};

// Meetings are not cached; each method asks the service. An answer that gives no entity is a
// failure for a single meeting but is skipped in a list.
class MeetingRepositoryImpl : public MeetingRepository {
public:
  explicit MeetingRepositoryImpl(std::shared_ptr<MeetingApiService> service)
      : service_(std::move(service)) {}
  // A failure does not prove that no meeting was created: it is also returned when the service
  // answered but the answer gave no entity.
  QCoro::Task<Either<MeetingEntity>> createMeeting(QString title, QDateTime startsAt,
                                                   qint64 durationMinutes, QString timezone,
                                                   QString repeat, qint64 reminderMinutes,
                                                   bool remindGuests, QStringList memberSsoIds,
                                                   QStringList guestEmails,
                                                   std::optional<QString> conversationId) override;
  QCoro::Task<Either<QList<MeetingEntity>>> getMeetings(std::optional<QDateTime> from,
                                                        std::optional<QDateTime> to,
                                                        bool unread) override;
  QCoro::Task<Either<MeetingEntity>> getMeeting(QString meetingId) override;
  QCoro::Task<Either<MeetingEntity>> enterMeeting(QString code) override;
  QCoro::Task<Either<void>> rsvp(QString meetingId, QString response) override;

private:
  std::shared_ptr<MeetingApiService> service_;
};

// Needs the storage beside the service because the organization filter is read from there and not
// passed by the caller.
class UserRepositoryImpl : public UserRepository {
public:
  UserRepositoryImpl(std::shared_ptr<UserApiService> service,
                     std::shared_ptr<SecureStorage> storage)
      : service_(std::move(service)), storage_(std::move(storage)) {}
  QCoro::Task<Either<UsersPageEntity>> getUsers(std::optional<qint64> page,
                                                std::optional<QString> search) override;

private:
  std::shared_ptr<UserApiService> service_;
  // Read at each getUsers call and not kept, so a changed organization applies from the next call
  // on.
  std::shared_ptr<SecureStorage> storage_;
};
