#pragma once
// What the chat screens reach the chat service, the local chat cache and the chat preferences
// through. Every network operation gives either a Failure or its value.
#include "common/domain_resources/core/failure.h"
#include "common/stream.h"
#include "conversation_domain/entities/chat_entities.h"
#include "conversation_domain/entities/realtime_changes.h"

#include <qcoro/qcorotask.h>

struct MessageDraft {
  QString conversationId;
  QString body;
  QString clientMsgId;
  QStringList attachmentIds;
  std::optional<QString> subject;
  std::optional<qint64> threadSeq;
  std::optional<qint64> replyToSeq;
  std::optional<Json> pageContext;
};

struct PollDraft {
  QString conversationId;
  QString clientMsgId;
  QString question;
  QStringList options;
  bool anonymous = false;
  bool multiple = false;
  std::optional<QDateTime> closesAt;
  std::optional<qint64> threadSeq;
};

class ConversationRepository {
public:
  virtual ~ConversationRepository() = default;

  virtual QCoro::Task<Either<ConversationsPageEntity>> getConversations(
      std::optional<QString> search, QList<ConversationKind> kinds, std::optional<bool> meeting,
      bool includeAgents, std::optional<QString> cursor) = 0;
  virtual QCoro::Task<Either<ConversationsPageEntity>> getAgentConversations(
      std::optional<QString> cursor) = 0;
  virtual QCoro::Task<Either<ConversationEntity>> getConversation(QString conversationId) = 0;
  virtual QCoro::Task<Either<ConversationEntity>> createConversation(ConversationKind kind,
                                                                     QString name,
                                                                     QStringList memberSsoIds) = 0;
  virtual QCoro::Task<Either<ConversationEntity>> createDirectConversation(QString ssoId) = 0;
  virtual QCoro::Task<Either<void>> setConversationArchived(QString conversationId,
                                                            bool archived) = 0;
  virtual QCoro::Task<Either<void>> renameConversation(QString conversationId, QString name) = 0;
  virtual QCoro::Task<Either<QList<ConversationMemberEntity>>> getMembers(
      QString conversationId) = 0;
  virtual QCoro::Task<Either<void>> addMembers(QString conversationId, QStringList ssoIds) = 0;
  virtual QCoro::Task<Either<void>> removeMember(QString conversationId, QString ssoId) = 0;
  virtual QCoro::Task<Either<MessagesPageEntity>> getMessages(QString conversationId,
                                                              std::optional<qint64> beforeSeq) = 0;
  virtual QCoro::Task<Either<ThreadPageEntity>> getThread(QString conversationId, qint64 seq,
                                                          std::optional<qint64> beforeSeq) = 0;
  virtual QCoro::Task<Either<QList<MessageEntity>>> getPinnedMessages(QString conversationId) = 0;
  virtual QCoro::Task<Either<SharedItemsPageEntity>> getSharedItems(
      QString conversationId, SharedItemsTab tab, std::optional<QString> cursor) = 0;
  virtual QCoro::Task<Either<MessageEntity>> sendMessage(MessageDraft draft) = 0;
  virtual QCoro::Task<Either<MessageEntity>> editMessage(QString messageId, QString conversationId,
                                                         QString body) = 0;
  virtual QCoro::Task<Either<void>> deleteMessage(QString messageId) = 0;
  virtual QCoro::Task<Either<void>> forwardMessage(QString messageId,
                                                   QStringList conversationIds) = 0;
  virtual QCoro::Task<Either<void>> setMessagePinned(QString messageId, bool pinned) = 0;
  virtual QCoro::Task<Either<void>> setReaction(QString messageId, QString emoji, bool add) = 0;
  virtual QCoro::Task<Either<MessageEntity>> createPoll(PollDraft draft) = 0;
  virtual QCoro::Task<Either<std::optional<PollEntity>>> votePoll(QString messageId,
                                                                  QList<qint64> optionIds) = 0;
  virtual QCoro::Task<Either<std::optional<PollEntity>>> closePoll(QString messageId) = 0;
  virtual QCoro::Task<Either<void>> markRead(QString conversationId, qint64 seq) = 0;
  virtual QCoro::Task<Either<void>> markAllRead(QStringList conversationIds) = 0;
  virtual QCoro::Task<Either<void>> muteConversation(QString conversationId,
                                                     std::optional<QDateTime> until) = 0;
  virtual QCoro::Task<Either<void>> unmuteConversation(QString conversationId) = 0;
  virtual QCoro::Task<Either<void>> sendTyping(QString conversationId) = 0;
  virtual QCoro::Task<Either<void>> sendActivity(bool active) = 0;
  virtual QCoro::Task<Either<std::optional<MemberStatusEntity>>> getMyStatus() = 0;
  virtual QCoro::Task<Either<void>> setMyStatus(std::optional<MemberStatusEntity> status) = 0;
  virtual QCoro::Task<Either<AutoNotesMode>> getAutoNotes() = 0;
  virtual QCoro::Task<Either<void>> setAutoNotes(AutoNotesMode mode) = 0;
  virtual QCoro::Task<Either<UnreadSummaryEntity>> getUnreadSummary() = 0;
  virtual QCoro::Task<Either<AttachmentEntity>> uploadAttachment(QString filePath,
                                                                 std::optional<Duration> duration,
                                                                 bool voice,
                                                                 QString fileName = {}) = 0;

  // The local chat cache and the chat preferences: never fail.
  virtual QCoro::Task<QList<ConversationEntity>> getCachedConversations(
      std::optional<ConversationKind> kind) = 0;
  virtual QCoro::Task<QList<MessageEntity>> getCachedMessages(QString conversationId) = 0;
  virtual Stream<ConversationEntity> watchConversation(QString conversationId) = 0;
  virtual QCoro::Task<void> clearCachedConversations() = 0;
  virtual QCoro::Task<QStringList> getTabOrder() = 0;
  virtual QCoro::Task<void> saveTabOrder(QStringList order) = 0;
  virtual QCoro::Task<QStringList> getRecentSearches() = 0;
  virtual QCoro::Task<void> saveRecentSearches(QStringList searches) = 0;

  // Realtime events, each given as the event's whole object: pure and synchronous, each accepts
  // only its own event names and gives nothing for any other event or a malformed one.
  virtual std::optional<MessageEntity> parseRealtimeMessage(const Json& body) = 0;
  virtual std::optional<MessageEntity> parseEditedMessage(const Json& body) = 0;
  virtual std::optional<MessageDeletion> parseDeletedMessage(const Json& body) = 0;
  virtual std::optional<MessagePinChange> parseMessagePinned(const Json& body) = 0;
  virtual std::optional<PollChange> parsePollChanged(const Json& body) = 0;
  virtual std::optional<ReactionChange> parseReactionChanged(const Json& body) = 0;
  virtual std::optional<AttachmentUpdate> parseUpdatedAttachment(const Json& body) = 0;
  virtual std::optional<TypingEventEntity> parseTypingEvent(const Json& body) = 0;
  virtual std::optional<MemberReadChange> parseMemberRead(const Json& body) = 0;
  virtual std::shared_ptr<AgentDeltaEntity> parseAgentDelta(const Json& body) = 0;
  virtual std::optional<UserStatusChange> parseUserStatus(const Json& body) = 0;
  virtual std::optional<PresenceChange> parsePresenceChanged(const Json& body) = 0;
  virtual std::optional<PresenceInCallChange> parsePresenceInCall(const Json& body) = 0;
  virtual std::optional<IncomingMessageNotice> parseIncomingMessage(const Json& body) = 0;
  virtual std::optional<QString> parseUnreadChanged(const Json& body) = 0;
  virtual std::optional<QList<ReadAllItem>> parseReadAll(const Json& body) = 0;
  virtual std::optional<ConversationEntity> parseAddedConversation(const Json& body) = 0;
};

class MeetingRepository {
public:
  virtual ~MeetingRepository() = default;
  virtual QCoro::Task<Either<MeetingEntity>> createMeeting(
      QString title, QDateTime startsAt, qint64 durationMinutes, QString timezone, QString repeat,
      qint64 reminderMinutes, bool remindGuests, QStringList memberSsoIds, QStringList guestEmails,
      std::optional<QString> conversationId) = 0;
  virtual QCoro::Task<Either<QList<MeetingEntity>>> getMeetings(std::optional<QDateTime> from,
                                                                std::optional<QDateTime> to,
                                                                bool unread) = 0;
  virtual QCoro::Task<Either<MeetingEntity>> getMeeting(QString meetingId) = 0;
  virtual QCoro::Task<Either<MeetingEntity>> enterMeeting(QString code) = 0;
  virtual QCoro::Task<Either<void>> rsvp(QString meetingId, QString response) = 0;
};

class UserRepository {
public:
  virtual ~UserRepository() = default;
  virtual QCoro::Task<Either<UsersPageEntity>> getUsers(std::optional<qint64> page,
                                                        std::optional<QString> search) = 0;
};
