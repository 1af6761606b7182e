#pragma once
// One use case per chat operation. Each holds the repository and forwards its one call to one
// repository operation, field by field; it adds no logic of its own.
#include "common/domain_resources/core/usecase.h"
#include "conversation_domain/repositories/conversation_repository.h"

#include <memory>

// ---- Parameters ----

struct AddConversationMembersUseCaseParams {
  QString conversationId;
  QStringList ssoIds;
  TARVO_VALUE(AddConversationMembersUseCaseParams, conversationId, ssoIds)
};
struct ArchiveConversationUseCaseParams {
  QString conversationId;
  bool archived = false;
  TARVO_VALUE(ArchiveConversationUseCaseParams, conversationId, archived)
};
struct CreateConversationUseCaseParams {
  ConversationKind kind = ConversationKind::group;
  QString name;
  QString topic;
  bool isPrivate = false;
  QStringList memberSsoIds;
  TARVO_VALUE(CreateConversationUseCaseParams, kind, name, topic, isPrivate, memberSsoIds)
};
struct CreateDirectConversationUseCaseParams {
  QString ssoId;
  TARVO_VALUE(CreateDirectConversationUseCaseParams, ssoId)
};
struct CreatePollUseCaseParams {
  QString conversationId;
  QString clientMsgId;
  QString question;
  QStringList options;
  bool anonymous = false;
  bool multiple = false;
  std::optional<QDateTime> closesAt;
  std::optional<qint64> threadSeq;
  TARVO_VALUE(CreatePollUseCaseParams, conversationId, clientMsgId, question, options, anonymous,
              multiple, closesAt, threadSeq)
};
struct DeleteMessageUseCaseParams {
  QString messageId;
  TARVO_VALUE(DeleteMessageUseCaseParams, messageId)
};
struct EditMessageUseCaseParams {
  QString conversationId;
  QString messageId;
  QString body;
  TARVO_VALUE(EditMessageUseCaseParams, conversationId, messageId, body)
};
struct ForwardMessageUseCaseParams {
  QString messageId;
  QStringList conversationIds;
  QString comment;
  TARVO_VALUE(ForwardMessageUseCaseParams, messageId, conversationIds, comment)
};
struct GetAgentConversationsParams {
  std::optional<QString> agentId;
  qint64 limit = 20;
  std::optional<QString> cursor;
  TARVO_VALUE(GetAgentConversationsParams, agentId, limit, cursor)
};
struct GetCachedConversationsUseCaseParams {
  std::optional<ConversationKind> kind;
  TARVO_VALUE(GetCachedConversationsUseCaseParams, kind)
};
struct GetCachedMessagesUseCaseParams {
  QString conversationId;
  TARVO_VALUE(GetCachedMessagesUseCaseParams, conversationId)
};
struct GetConversationMembersUseCaseParams {
  QString conversationId;
  TARVO_VALUE(GetConversationMembersUseCaseParams, conversationId)
};
struct GetConversationUseCaseParams {
  QString conversationId;
  TARVO_VALUE(GetConversationUseCaseParams, conversationId)
};
struct GetConversationsUseCaseParams {
  std::optional<QString> search;
  QList<ConversationKind> kinds;
  std::optional<bool> meeting;
  bool agents = false;
  qint64 limit = 50;
  std::optional<QString> cursor;
  TARVO_VALUE(GetConversationsUseCaseParams, search, kinds, meeting, agents, limit, cursor)
};
struct GetMessagesUseCaseParams {
  QString conversationId;
  qint64 limit = 50;
  std::optional<qint64> beforeSeq;
  TARVO_VALUE(GetMessagesUseCaseParams, conversationId, limit, beforeSeq)
};
struct GetSharedItemsUseCaseParams {
  QString conversationId;
  SharedItemsTab tab = SharedItemsTab::media;
  std::optional<QString> cursor;
  qint64 limit = 50;
  TARVO_VALUE(GetSharedItemsUseCaseParams, conversationId, tab, cursor, limit)
};
struct GetThreadUseCaseParams {
  QString conversationId;
  qint64 seq = 0;
  qint64 limit = 50;
  std::optional<qint64> afterSeq;
  std::optional<qint64> beforeSeq;
  std::optional<qint64> page;
  TARVO_VALUE(GetThreadUseCaseParams, conversationId, seq, limit, afterSeq, beforeSeq, page)
};
struct MarkAllConversationsReadUseCaseParams {
  QStringList conversationIds;
  TARVO_VALUE(MarkAllConversationsReadUseCaseParams, conversationIds)
};
struct MarkConversationReadUseCaseParams {
  QString conversationId;
  qint64 seq = 0;
  TARVO_VALUE(MarkConversationReadUseCaseParams, conversationId, seq)
};
struct MuteConversationUseCaseParams {
  QString conversationId;
  std::optional<QDateTime> until;
  TARVO_VALUE(MuteConversationUseCaseParams, conversationId, until)
};
struct RemoveConversationMemberUseCaseParams {
  QString conversationId;
  QString ssoId;
  TARVO_VALUE(RemoveConversationMemberUseCaseParams, conversationId, ssoId)
};
struct RenameConversationUseCaseParams {
  QString conversationId;
  QString name;
  TARVO_VALUE(RenameConversationUseCaseParams, conversationId, name)
};
struct SendActivityUseCaseParams {
  bool active = false;
  TARVO_VALUE(SendActivityUseCaseParams, active)
};
struct SendMessageUseCaseParams {
  QString conversationId;
  QString body;
  QString clientMsgId;
  QStringList attachmentIds;
  std::optional<QString> subject;
  std::optional<qint64> threadSeq;
  std::optional<qint64> replyToSeq;
  std::optional<Json> pageContext;
  TARVO_VALUE(SendMessageUseCaseParams, conversationId, body, clientMsgId, attachmentIds, subject,
              threadSeq, replyToSeq, pageContext)
};
struct SendTypingUseCaseParams {
  QString conversationId;
  TARVO_VALUE(SendTypingUseCaseParams, conversationId)
};
struct SetMessagePinnedUseCaseParams {
  QString messageId;
  bool pinned = false;
  TARVO_VALUE(SetMessagePinnedUseCaseParams, messageId, pinned)
};
struct SetReactionUseCaseParams {
  QString messageId;
  QString emoji;
  bool add = false;
  TARVO_VALUE(SetReactionUseCaseParams, messageId, emoji, add)
};
struct UnmuteConversationUseCaseParams {
  QString conversationId;
  TARVO_VALUE(UnmuteConversationUseCaseParams, conversationId)
};
struct VotePollUseCaseParams {
  QString messageId;
  QList<qint64> optionIds;
  TARVO_VALUE(VotePollUseCaseParams, messageId, optionIds)
};
struct UploadAttachmentUseCaseParams {
  QString filePath;
  bool voice = false;
  std::optional<Duration> duration;
  // The name the service is told; empty: the file's own name. A temporary copy the app made
  // ("dropped_...", a compressed picture) is announced under the name the member knows.
  QString fileName;
  TARVO_VALUE(UploadAttachmentUseCaseParams, filePath, voice, duration, fileName)
};

// ---- Use cases ----

template <class Result, class Params>
using ChatUseCase = UseCase<Result, Params>;

#define TARVO_CHAT_EITHER(Name, Result, Params, ...)                                    \
  TARVO_FORWARDING_USECASE(Name, ConversationRepository, (ChatUseCase<Result, Params>), \
                           QCoro::Task<Either<Result>> call(Params p), __VA_ARGS__)

using OptionalPoll = std::optional<PollEntity>;
using OptionalStatus = std::optional<MemberStatusEntity>;
using MemberList = QList<ConversationMemberEntity>;
using MessageList = QList<MessageEntity>;
using ConversationList = QList<ConversationEntity>;

TARVO_CHAT_EITHER(AddConversationMembersUseCase, void, AddConversationMembersUseCaseParams,
                  addMembers(p.conversationId, p.ssoIds))
TARVO_CHAT_EITHER(ArchiveConversationUseCase, void, ArchiveConversationUseCaseParams,
                  setConversationArchived(p.conversationId, p.archived))
TARVO_CHAT_EITHER(ClosePollUseCase, OptionalPoll, QString, closePoll(p))
TARVO_CHAT_EITHER(CreateConversationUseCase, ConversationEntity, CreateConversationUseCaseParams,
                  createConversation(p.kind, p.name, p.memberSsoIds))
TARVO_CHAT_EITHER(CreateDirectConversationUseCase, ConversationEntity,
                  CreateDirectConversationUseCaseParams, createDirectConversation(p.ssoId))
// The draft is a named local: g++ 12 destroys a temporary inside a co_await expression twice.
class CreatePollUseCase : public ChatUseCase<MessageEntity, CreatePollUseCaseParams>,
                          RepositoryUseCase<ConversationRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  QCoro::Task<Either<MessageEntity>> call(CreatePollUseCaseParams p) override {
    PollDraft draft{p.conversationId, p.clientMsgId, p.question, p.options,
                    p.anonymous,      p.multiple,    p.closesAt, p.threadSeq};
    auto pending = repository_->createPoll(std::move(draft));
    co_return co_await std::move(pending);
  }
};
TARVO_CHAT_EITHER(DeleteMessageUseCase, void, DeleteMessageUseCaseParams,
                  deleteMessage(p.messageId))
TARVO_CHAT_EITHER(EditMessageUseCase, MessageEntity, EditMessageUseCaseParams,
                  editMessage(p.messageId, p.conversationId, p.body))
TARVO_CHAT_EITHER(ForwardMessageUseCase, void, ForwardMessageUseCaseParams,
                  forwardMessage(p.messageId, p.conversationIds))
TARVO_CHAT_EITHER(GetAgentConversationsUseCase, ConversationsPageEntity,
                  GetAgentConversationsParams, getAgentConversations(p.cursor))
TARVO_CHAT_EITHER(GetConversationMembersUseCase, MemberList, GetConversationMembersUseCaseParams,
                  getMembers(p.conversationId))
TARVO_CHAT_EITHER(GetConversationUseCase, ConversationEntity, GetConversationUseCaseParams,
                  getConversation(p.conversationId))
TARVO_CHAT_EITHER(GetConversationsUseCase, ConversationsPageEntity, GetConversationsUseCaseParams,
                  getConversations(p.search, p.kinds, p.meeting, p.agents, p.cursor))
TARVO_CHAT_EITHER(GetMessagesUseCase, MessagesPageEntity, GetMessagesUseCaseParams,
                  getMessages(p.conversationId, p.beforeSeq))
TARVO_CHAT_EITHER(GetPinnedMessagesUseCase, MessageList, QString, getPinnedMessages(p))
TARVO_CHAT_EITHER(GetSharedItemsUseCase, SharedItemsPageEntity, GetSharedItemsUseCaseParams,
                  getSharedItems(p.conversationId, p.tab, p.cursor))
TARVO_CHAT_EITHER(GetThreadUseCase, ThreadPageEntity, GetThreadUseCaseParams,
                  getThread(p.conversationId, p.seq, p.beforeSeq))
TARVO_CHAT_EITHER(MarkAllConversationsReadUseCase, void, MarkAllConversationsReadUseCaseParams,
                  markAllRead(p.conversationIds))
TARVO_CHAT_EITHER(MarkConversationReadUseCase, void, MarkConversationReadUseCaseParams,
                  markRead(p.conversationId, p.seq))
TARVO_CHAT_EITHER(MuteConversationUseCase, void, MuteConversationUseCaseParams,
                  muteConversation(p.conversationId, p.until))
TARVO_CHAT_EITHER(RemoveConversationMemberUseCase, void, RemoveConversationMemberUseCaseParams,
                  removeMember(p.conversationId, p.ssoId))
TARVO_CHAT_EITHER(RenameConversationUseCase, void, RenameConversationUseCaseParams,
                  renameConversation(p.conversationId, p.name))
TARVO_CHAT_EITHER(SendActivityUseCase, void, SendActivityUseCaseParams, sendActivity(p.active))
// The draft is a named local for the same reason as the poll's.
class SendMessageUseCase : public ChatUseCase<MessageEntity, SendMessageUseCaseParams>,
                           RepositoryUseCase<ConversationRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  QCoro::Task<Either<MessageEntity>> call(SendMessageUseCaseParams p) override {
    MessageDraft draft{p.conversationId, p.body,      p.clientMsgId, p.attachmentIds,
                       p.subject,        p.threadSeq, p.replyToSeq,  p.pageContext};
    auto pending = repository_->sendMessage(std::move(draft));
    co_return co_await std::move(pending);
  }
};
TARVO_CHAT_EITHER(SendTypingUseCase, void, SendTypingUseCaseParams, sendTyping(p.conversationId))
TARVO_CHAT_EITHER(SetAutoNotesUseCase, void, AutoNotesMode, setAutoNotes(p))
TARVO_CHAT_EITHER(SetMessagePinnedUseCase, void, SetMessagePinnedUseCaseParams,
                  setMessagePinned(p.messageId, p.pinned))
TARVO_CHAT_EITHER(SetMyStatusUseCase, void, OptionalStatus, setMyStatus(p))
TARVO_CHAT_EITHER(SetReactionUseCase, void, SetReactionUseCaseParams,
                  setReaction(p.messageId, p.emoji, p.add))
TARVO_CHAT_EITHER(UnmuteConversationUseCase, void, UnmuteConversationUseCaseParams,
                  unmuteConversation(p.conversationId))
TARVO_CHAT_EITHER(VotePollUseCase, OptionalPoll, VotePollUseCaseParams,
                  votePoll(p.messageId, p.optionIds))
TARVO_CHAT_EITHER(UploadAttachmentUseCase, AttachmentEntity, UploadAttachmentUseCaseParams,
                  uploadAttachment(p.filePath, p.duration, p.voice, p.fileName))

TARVO_FORWARDING_USECASE(GetAutoNotesUseCase, ConversationRepository,
                         (UseCaseNoParams<AutoNotesMode>),
                         QCoro::Task<Either<AutoNotesMode>> call(), getAutoNotes())
TARVO_FORWARDING_USECASE(GetMyStatusUseCase, ConversationRepository,
                         (UseCaseNoParams<OptionalStatus>),
                         QCoro::Task<Either<OptionalStatus>> call(), getMyStatus())
TARVO_FORWARDING_USECASE(GetUnreadSummaryUseCase, ConversationRepository,
                         (UseCaseNoParams<UnreadSummaryEntity>),
                         QCoro::Task<Either<UnreadSummaryEntity>> call(), getUnreadSummary())
TARVO_FORWARDING_USECASE(ClearCachedConversationsUseCase, ConversationRepository,
                         (UseCaseNoEitherNoParamsNoReturn), QCoro::Task<void> call(),
                         clearCachedConversations())
TARVO_FORWARDING_USECASE(GetCachedConversationsUseCase, ConversationRepository,
                         (UseCaseNoEither<ConversationList, GetCachedConversationsUseCaseParams>),
                         QCoro::Task<ConversationList> call(GetCachedConversationsUseCaseParams p),
                         getCachedConversations(p.kind))
TARVO_FORWARDING_USECASE(GetCachedMessagesUseCase, ConversationRepository,
                         (UseCaseNoEither<MessageList, GetCachedMessagesUseCaseParams>),
                         QCoro::Task<MessageList> call(GetCachedMessagesUseCaseParams p),
                         getCachedMessages(p.conversationId))
TARVO_FORWARDING_USECASE(GetConversationTabOrderUseCase, ConversationRepository,
                         (UseCaseNoEitherNoParams<QStringList>), QCoro::Task<QStringList> call(),
                         getTabOrder())
TARVO_FORWARDING_USECASE(GetRecentSearchesUseCase, ConversationRepository,
                         (UseCaseNoEitherNoParams<QStringList>), QCoro::Task<QStringList> call(),
                         getRecentSearches())
TARVO_FORWARDING_USECASE(SaveConversationTabOrderUseCase, ConversationRepository,
                         (UseCaseNoEitherNoReturn<QStringList>),
                         QCoro::Task<void> call(QStringList p), saveTabOrder(p))
TARVO_FORWARDING_USECASE(SaveRecentSearchesUseCase, ConversationRepository,
                         (UseCaseNoEitherNoReturn<QStringList>),
                         QCoro::Task<void> call(QStringList p), saveRecentSearches(p))

class WatchConversationUseCase : RepositoryUseCase<ConversationRepository> {
public:
  using RepositoryUseCase::RepositoryUseCase;
  Stream<ConversationEntity> call(const QString& conversationId) {
    return repository_->watchConversation(conversationId);
  }
};

// ---- Realtime events: one parse use case per kind of event ----

// The arguments are a class name, a type and a member name, none of which can be parenthesised.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define TARVO_CHAT_PARSE(Name, Result, operation)                          \
  class Name : RepositoryUseCase<ConversationRepository> {                 \
  public:                                                                  \
    using RepositoryUseCase::RepositoryUseCase;                            \
    Result call(const Json& body) { return repository_->operation(body); } \
  };
// NOLINTEND(bugprone-macro-parentheses)

TARVO_CHAT_PARSE(ParseRealtimeMessageUseCase, std::optional<MessageEntity>, parseRealtimeMessage)
TARVO_CHAT_PARSE(ParseEditedMessageUseCase, std::optional<MessageEntity>, parseEditedMessage)
TARVO_CHAT_PARSE(ParseDeletedMessageUseCase, std::optional<MessageDeletion>, parseDeletedMessage)
TARVO_CHAT_PARSE(ParseMessagePinnedUseCase, std::optional<MessagePinChange>, parseMessagePinned)
TARVO_CHAT_PARSE(ParsePollChangedUseCase, std::optional<PollChange>, parsePollChanged)
TARVO_CHAT_PARSE(ParseReactionChangedUseCase, std::optional<ReactionChange>, parseReactionChanged)
TARVO_CHAT_PARSE(ParseUpdatedAttachmentUseCase, std::optional<AttachmentUpdate>,
                 parseUpdatedAttachment)
TARVO_CHAT_PARSE(ParseTypingEventUseCase, std::optional<TypingEventEntity>, parseTypingEvent)
TARVO_CHAT_PARSE(ParseMemberReadUseCase, std::optional<MemberReadChange>, parseMemberRead)
TARVO_CHAT_PARSE(ParseAgentDeltaUseCase, std::shared_ptr<AgentDeltaEntity>, parseAgentDelta)
TARVO_CHAT_PARSE(ParseUserStatusUseCase, std::optional<UserStatusChange>, parseUserStatus)
TARVO_CHAT_PARSE(ParsePresenceChangedUseCase, std::optional<PresenceChange>, parsePresenceChanged)
TARVO_CHAT_PARSE(ParsePresenceInCallUseCase, std::optional<PresenceInCallChange>,
                 parsePresenceInCall)
TARVO_CHAT_PARSE(ParseIncomingMessageUseCase, std::optional<IncomingMessageNotice>,
                 parseIncomingMessage)
TARVO_CHAT_PARSE(ParseUnreadChangedUseCase, std::optional<QString>, parseUnreadChanged)
TARVO_CHAT_PARSE(ParseReadAllUseCase, std::optional<QList<ReadAllItem>>, parseReadAll)
TARVO_CHAT_PARSE(ParseAddedConversationUseCase, std::optional<ConversationEntity>,
                 parseAddedConversation)

// ---- Meetings ----

struct CreateMeetingUseCaseParams {
  QString title;
  QDateTime startsAt;
  qint64 durationMinutes = 0;
  QString timezone;
  QString repeat = QStringLiteral("none");
  qint64 reminderMinutes = 0;
  bool remindGuests = false;
  QStringList memberSsoIds;
  QStringList guestEmails;
  std::optional<QString> conversationId;
  TARVO_VALUE(CreateMeetingUseCaseParams, title, startsAt, durationMinutes, timezone, repeat,
              reminderMinutes, remindGuests, memberSsoIds, guestEmails, conversationId)
};
struct GetMeetingsUseCaseParams {
  std::optional<QDateTime> from;
  std::optional<QDateTime> to;
  bool unread = false;
  TARVO_VALUE(GetMeetingsUseCaseParams, from, to, unread)
};
struct RsvpMeetingUseCaseParams {
  QString meetingId;
  QString response;
  TARVO_VALUE(RsvpMeetingUseCaseParams, meetingId, response)
};
using MeetingList = QList<MeetingEntity>;

TARVO_FORWARDING_USECASE(CreateMeetingUseCase, MeetingRepository,
                         (UseCase<MeetingEntity, CreateMeetingUseCaseParams>),
                         QCoro::Task<Either<MeetingEntity>> call(CreateMeetingUseCaseParams p),
                         createMeeting(p.title, p.startsAt, p.durationMinutes, p.timezone, p.repeat,
                                       p.reminderMinutes, p.remindGuests, p.memberSsoIds,
                                       p.guestEmails, p.conversationId))
TARVO_FORWARDING_USECASE(GetMeetingsUseCase, MeetingRepository,
                         (UseCase<MeetingList, GetMeetingsUseCaseParams>),
                         QCoro::Task<Either<MeetingList>> call(GetMeetingsUseCaseParams p),
                         getMeetings(p.from, p.to, p.unread))
TARVO_FORWARDING_USECASE(GetMeetingUseCase, MeetingRepository, (UseCase<MeetingEntity, QString>),
                         QCoro::Task<Either<MeetingEntity>> call(QString p), getMeeting(p))
TARVO_FORWARDING_USECASE(EnterMeetingUseCase, MeetingRepository, (UseCase<MeetingEntity, QString>),
                         QCoro::Task<Either<MeetingEntity>> call(QString p), enterMeeting(p))
TARVO_FORWARDING_USECASE(RsvpMeetingUseCase, MeetingRepository,
                         (UseCase<void, RsvpMeetingUseCaseParams>),
                         QCoro::Task<Either<void>> call(RsvpMeetingUseCaseParams p),
                         rsvp(p.meetingId, p.response))

// ---- User directory ----

struct GetUsersUseCaseParams {
  std::optional<qint64> page;
  std::optional<QString> search;
  TARVO_VALUE(GetUsersUseCaseParams, page, search)
};
TARVO_FORWARDING_USECASE(GetUsersUseCase, UserRepository,
                         (UseCase<UsersPageEntity, GetUsersUseCaseParams>),
                         QCoro::Task<Either<UsersPageEntity>> call(GetUsersUseCaseParams p),
                         getUsers(p.page, p.search))
