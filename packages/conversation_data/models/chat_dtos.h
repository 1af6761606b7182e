#pragma once
// Transfer objects of the chat service's JSON, their readers and writers, and their conversion
// into the chat's entities. Readers are strict (JsonTypeError on a wrong type); the free-form
// parts (polls, pins, system events, meeting notes, forwarded mentions) are read leniently.
#include "conversation_data/models/chat_json.h"
#include "conversation_domain/entities/chat_entities.h"

#define TARVO_DTO_IO(Class)                \
  static Class fromJson(const Json& json); \
  Json toJson() const;

// ---- Shared basics ----

struct MessageSenderApiDto {
  std::optional<QString> ssoId;
  std::optional<QString> email;
  std::optional<QString> firstName;
  std::optional<QString> lastName;
  std::optional<QString> displayName;
  std::optional<bool> isActive;
  std::optional<QString> photoUrl;
  TARVO_VALUE(MessageSenderApiDto, ssoId, email, firstName, lastName, displayName, isActive,
              photoUrl)
  TARVO_DTO_IO(MessageSenderApiDto)
};
using SendersById = OrderedMap<QString, MessageSenderApiDto>;

// The name to show for a user: display name, first and last name, e-mail; else `orElse`.
QString personName(const MessageSenderApiDto& user, const QString& orElse = QString());
NameMap mentionNames(const std::optional<SendersById>& users);

// ---- Attachments and shared items ----

struct AttachmentLinkApiDto {
  std::optional<QString> url;
  std::optional<QString> expiresAt;
  TARVO_VALUE(AttachmentLinkApiDto, url, expiresAt)
  TARVO_DTO_IO(AttachmentLinkApiDto)
};

struct AttachmentApiDto {
  QString id;
  std::optional<QString> filename;
  std::optional<QString> url;
  std::optional<AttachmentLinkApiDto> link;
  std::optional<QString> contentType;
  std::optional<qint64> size;
  std::optional<QString> status;
  std::optional<QString> createdAt;
  std::optional<QString> kind;
  std::optional<AttachmentLinkApiDto> thumbnail;
  std::optional<qint64> width;
  std::optional<qint64> height;
  std::optional<qint64> durationMs;
  std::optional<QList<qint64>> waveform;
  TARVO_VALUE(AttachmentApiDto, id, filename, url, link, contentType, size, status, createdAt, kind,
              thumbnail, width, height, durationMs, waveform)
  TARVO_DTO_IO(AttachmentApiDto)
  AttachmentEntity toEntity() const;
};

struct CreateAttachmentApiDto {
  QString attachmentId;
  QString uploadUrl;
  std::optional<QString> objectKey;
  std::optional<qint64> expiresIn;
  TARVO_VALUE(CreateAttachmentApiDto, attachmentId, uploadUrl, objectKey, expiresIn)
  TARVO_DTO_IO(CreateAttachmentApiDto)
};

struct SharedItemApiDto {
  QString messageId;
  std::optional<qint64> seq;
  std::optional<MessageSenderApiDto> sender;
  std::optional<QString> createdAt;
  std::optional<AttachmentApiDto> attachment;
  std::optional<QString> url;
  TARVO_VALUE(SharedItemApiDto, messageId, seq, sender, createdAt, attachment, url)
  TARVO_DTO_IO(SharedItemApiDto)
  SharedItemEntity toEntity() const;
};

struct SharedItemsPageApiDto {
  std::optional<QList<SharedItemApiDto>> results;
  std::optional<QString> nextCursor;
  TARVO_VALUE(SharedItemsPageApiDto, results, nextCursor)
  TARVO_DTO_IO(SharedItemsPageApiDto)
  SharedItemsPageEntity toEntity() const;
};

// ---- Free-form parts ----

std::optional<PollEntity> pollFrom(const std::optional<Json>& poll);
std::optional<MessagePinEntity> pinFrom(const Json& pinned);
std::optional<SystemEventEntity> systemEventFrom(const std::optional<Json>& event,
                                                 const std::optional<QString>& body,
                                                 const std::optional<QString>& kind);
std::optional<MeetingNotesEntity> meetingNotesFrom(const std::optional<Json>& notes,
                                                   const std::optional<QString>& body);

// ---- Meetings ----

struct MeetingUserApiDto {
  std::optional<QString> ssoId;
  std::optional<QString> email;
  std::optional<QString> firstName;
  std::optional<QString> lastName;
  std::optional<QString> displayName;
  std::optional<QString> position;
  std::optional<QString> photoUrl;
  std::optional<bool> isActive;
  TARVO_VALUE(MeetingUserApiDto, ssoId, email, firstName, lastName, displayName, position, photoUrl,
              isActive)
  TARVO_DTO_IO(MeetingUserApiDto)
  MeetingUserEntity toEntity() const;
};

struct MeetingOccurrenceApiDto {
  std::optional<QString> startsAt;
  std::optional<QString> endsAt;
  TARVO_VALUE(MeetingOccurrenceApiDto, startsAt, endsAt)
  TARVO_DTO_IO(MeetingOccurrenceApiDto)
};

struct MeetingInvitationApiDto {
  QString id;
  std::optional<MeetingUserApiDto> user;
  std::optional<QString> email;
  std::optional<QString> channel;
  std::optional<QString> delivery;
  std::optional<QString> response;
  std::optional<QString> respondedAt;
  TARVO_VALUE(MeetingInvitationApiDto, id, user, email, channel, delivery, response, respondedAt)
  TARVO_DTO_IO(MeetingInvitationApiDto)
  MeetingInvitationEntity toEntity() const;
};

struct MeetingApiDto {
  QString id;
  std::optional<QString> conversationId;
  std::optional<QString> code;
  std::optional<QString> path;
  std::optional<QString> title;
  std::optional<QString> startsAt;
  std::optional<QString> nextStartsAt;
  std::optional<qint64> durationMinutes;
  std::optional<QString> timezone;
  std::optional<QString> repeat;
  std::optional<qint64> reminderMinutes;
  std::optional<bool> remindGuests;
  std::optional<QString> source;
  std::optional<QString> calendarProvider;
  std::optional<bool> guestsAllowed;
  std::optional<MeetingUserApiDto> createdBy;
  std::optional<QString> createdAt;
  std::optional<QList<MeetingInvitationApiDto>> invitations;
  std::optional<QList<MeetingOccurrenceApiDto>> occurrences;
  std::optional<qint64> unreadCount;
  TARVO_VALUE(MeetingApiDto, id, conversationId, code, path, title, startsAt, nextStartsAt,
              durationMinutes, timezone, repeat, reminderMinutes, remindGuests, source,
              calendarProvider, guestsAllowed, createdBy, createdAt, invitations, occurrences,
              unreadCount)
  TARVO_DTO_IO(MeetingApiDto)
  // None when the meeting has no readable start.
  std::optional<MeetingEntity> toEntity() const;
};

// ---- Messages ----

struct MessageThreadApiDto;

struct MessageReplyToApiDto {
  std::optional<QString> id;
  std::optional<qint64> seq;
  std::optional<MessageSenderApiDto> sender;
  std::optional<QString> kind;
  std::optional<QString> body;
  std::optional<QList<AttachmentApiDto>> attachments;
  std::optional<QString> attachmentKind;
  std::optional<QString> deletedAt;
  std::optional<SendersById> mentionedUsers;
  TARVO_VALUE(MessageReplyToApiDto, id, seq, sender, kind, body, attachments, attachmentKind,
              deletedAt, mentionedUsers)
  TARVO_DTO_IO(MessageReplyToApiDto)
  MessageEntity toEntity(const QString& conversationId) const;
};

struct MessageForwardedApiDto {
  std::optional<QString> messageId;
  std::optional<QString> conversationId;
  std::optional<QString> conversationName;
  std::optional<QString> conversationKind;
  std::optional<MessageSenderApiDto> sender;
  std::optional<QString> createdAt;
  std::optional<QString> body;
  std::optional<SendersById> mentionedUsers;
  TARVO_VALUE(MessageForwardedApiDto, messageId, conversationId, conversationName, conversationKind,
              sender, createdAt, body, mentionedUsers)
  TARVO_DTO_IO(MessageForwardedApiDto)
  ForwardedMessageEntity toEntity() const;
};

struct MessageReactionApiDto {
  std::optional<QString> emoji;
  std::optional<qint64> count;
  std::optional<bool> me;
  std::optional<QList<MessageSenderApiDto>> users;
  TARVO_VALUE(MessageReactionApiDto, emoji, count, me, users)
  TARVO_DTO_IO(MessageReactionApiDto)
};

struct MessageApiDto {
  QString id;
  std::optional<QString> conversationId;
  std::optional<qint64> seq;
  std::optional<MessageSenderApiDto> sender;
  std::optional<QString> kind;
  std::optional<QString> body;
  std::optional<QString> subject;
  std::optional<Json> systemEvent;
  std::optional<QList<AttachmentApiDto>> attachments;
  std::optional<QString> clientMsgId;
  std::optional<QString> createdAt;
  std::optional<QString> deletedAt;
  std::optional<QString> editedAt;
  std::optional<SendersById> mentionedUsers;
  std::optional<bool> mentionsAll;
  std::optional<qint64> threadSeq;
  Shared<MessageThreadApiDto> thread;
  std::optional<MessageReplyToApiDto> replyTo;
  std::optional<QList<MessageReactionApiDto>> reactions;
  std::optional<Json> payload;
  std::optional<MessageForwardedApiDto> forwarded;
  std::optional<Json> meetingNotes;
  std::optional<MeetingApiDto> meeting;
  Json pinned;
  std::optional<Json> poll;
  TARVO_VALUE(MessageApiDto, id, conversationId, seq, sender, kind, body, subject, systemEvent,
              attachments, clientMsgId, createdAt, deletedAt, editedAt, mentionedUsers, mentionsAll,
              threadSeq, thread, replyTo, reactions, payload, forwarded, meetingNotes, meeting,
              pinned, poll)
  TARVO_DTO_IO(MessageApiDto)
  MessageEntity toEntity(const QString& conversationId) const;
};

struct MessageThreadApiDto {
  std::optional<qint64> replyCount;
  std::optional<qint64> lastReplySeq;
  std::optional<QList<MessageApiDto>> latestReplies;
  TARVO_VALUE(MessageThreadApiDto, replyCount, lastReplySeq, latestReplies)
  TARVO_DTO_IO(MessageThreadApiDto)
};

struct ConversationMessageApiDto {
  QString id;
  std::optional<qint64> seq;
  std::optional<QString> kind;
  std::optional<QString> body;
  std::optional<QString> senderSsoId;
  std::optional<QString> senderName;
  std::optional<QString> createdAt;
  std::optional<QString> deletedAt;
  std::optional<Json> systemEvent;
  std::optional<QList<AttachmentApiDto>> attachments;
  std::optional<QString> attachmentKind;
  std::optional<SendersById> mentionedUsers;
  std::optional<bool> mentionsAll;
  TARVO_VALUE(ConversationMessageApiDto, id, seq, kind, body, senderSsoId, senderName, createdAt,
              deletedAt, systemEvent, attachments, attachmentKind, mentionedUsers, mentionsAll)
  TARVO_DTO_IO(ConversationMessageApiDto)
  MessageEntity toEntity(const QString& conversationId) const;
};

// A page of messages. Items that do not read are skipped with a log line, so one bad message
// never costs the rest of its page.
struct MessagesPageApiDto {
  std::optional<QList<MessageApiDto>> results;
  std::optional<bool> hasMore;
  std::optional<qint64> conversationLastSeq;
  TARVO_VALUE(MessagesPageApiDto, results, hasMore, conversationLastSeq)
  TARVO_DTO_IO(MessagesPageApiDto)
  MessagesPageEntity toEntity(const QString& conversationId) const;
};

struct ThreadPageApiDto {
  MessageApiDto post;
  std::optional<QList<MessageApiDto>> results;
  std::optional<bool> hasMore;
  TARVO_VALUE(ThreadPageApiDto, post, results, hasMore)
  TARVO_DTO_IO(ThreadPageApiDto)
  ThreadPageEntity toEntity(const QString& conversationId) const;
};

// ---- Conversations ----

struct MemberStatusApiDto {
  std::optional<QString> text;
  std::optional<QString> emoji;
  std::optional<QString> expiresAt;
  TARVO_VALUE(MemberStatusApiDto, text, emoji, expiresAt)
  TARVO_DTO_IO(MemberStatusApiDto)
  // None when emoji and text are both empty after trimming.
  std::optional<MemberStatusEntity> toEntity() const;
};

struct ConversationMemberUserApiDto {
  std::optional<QString> ssoId;
  std::optional<QString> email;
  std::optional<QString> firstName;
  std::optional<QString> lastName;
  std::optional<QString> displayName;
  std::optional<bool> isActive;
  std::optional<QString> photoUrl;
  std::optional<bool> isOnline;
  std::optional<QString> lastSeenAt;
  TARVO_VALUE(ConversationMemberUserApiDto, ssoId, email, firstName, lastName, displayName,
              isActive, photoUrl, isOnline, lastSeenAt)
  TARVO_DTO_IO(ConversationMemberUserApiDto)
};

struct ConversationMemberApiDto {
  std::optional<ConversationMemberUserApiDto> user;
  std::optional<QString> role;
  std::optional<QString> joinedAt;
  std::optional<qint64> lastReadSeq;
  std::optional<QString> mutedAt;
  std::optional<MemberStatusApiDto> status;
  TARVO_VALUE(ConversationMemberApiDto, user, role, joinedAt, lastReadSeq, mutedAt, status)
  TARVO_DTO_IO(ConversationMemberApiDto)
  ConversationMemberEntity toEntity() const;
};

struct ConversationPresenceApiDto {
  std::optional<bool> online;
  std::optional<QString> level;
  std::optional<bool> inCall;
  std::optional<qint64> version;
  std::optional<QString> lastSeenAt;
  TARVO_VALUE(ConversationPresenceApiDto, online, level, inCall, version, lastSeenAt)
  TARVO_DTO_IO(ConversationPresenceApiDto)
};

struct ConversationAgentApiDto {
  std::optional<QString> id;
  std::optional<QString> name;
  std::optional<QString> avatarUrl;
  TARVO_VALUE(ConversationAgentApiDto, id, name, avatarUrl)
  TARVO_DTO_IO(ConversationAgentApiDto)
  std::optional<ConversationAgentEntity> toEntity() const;
};

struct SupportLineRefApiDto {
  std::optional<QString> id;
  std::optional<QString> key;
  std::optional<QString> name;
  TARVO_VALUE(SupportLineRefApiDto, id, key, name)
  TARVO_DTO_IO(SupportLineRefApiDto)
};

struct SupportProviderApiDto {
  std::optional<QString> id;
  std::optional<QString> displayName;
  std::optional<QString> avatarUrl;
  TARVO_VALUE(SupportProviderApiDto, id, displayName, avatarUrl)
  TARVO_DTO_IO(SupportProviderApiDto)
};

struct ConversationApiDto {
  QString id;
  std::optional<QString> kind;
  std::optional<QString> name;
  std::optional<QString> topic;
  std::optional<bool> isPrivate;
  std::optional<QString> createdAt;
  std::optional<QString> archivedAt;
  std::optional<QString> lastMessageAt;
  std::optional<qint64> lastSeq;
  std::optional<ConversationMessageApiDto> lastMessage;
  std::optional<qint64> unreadCount;
  std::optional<qint64> unreadMentions;
  std::optional<qint64> myLastReadSeq;
  std::optional<QString> myRole;
  std::optional<bool> myMuted;
  std::optional<QString> myMutedUntil;
  std::optional<QList<ConversationMemberApiDto>> membersPreview;
  std::optional<qint64> memberCount;
  std::optional<ConversationPresenceApiDto> presence;
  std::optional<bool> isMeeting;
  std::optional<QString> photoUrl;
  std::optional<QString> photoLargeUrl;
  std::optional<QString> agentId;
  std::optional<ConversationAgentApiDto> agent;
  std::optional<QString> threadMode;
  std::optional<SupportLineRefApiDto> line;
  std::optional<SupportProviderApiDto> provider;
  TARVO_VALUE(ConversationApiDto, id, kind, name, topic, isPrivate, createdAt, archivedAt,
              lastMessageAt, lastSeq, lastMessage, unreadCount, unreadMentions, myLastReadSeq,
              myRole, myMuted, myMutedUntil, membersPreview, memberCount, presence, isMeeting,
              photoUrl, photoLargeUrl, agentId, agent, threadMode, line, provider)
  TARVO_DTO_IO(ConversationApiDto)
  ConversationEntity toEntity(const std::optional<QDateTime>& now = std::nullopt) const;
};

// A page of conversations; like the message page, an item that does not read is skipped with a
// log line.
struct ConversationsPageApiDto {
  std::optional<QList<ConversationApiDto>> results;
  std::optional<QString> nextCursor;
  TARVO_VALUE(ConversationsPageApiDto, results, nextCursor)
  TARVO_DTO_IO(ConversationsPageApiDto)
  ConversationsPageEntity toEntity() const;
};

struct UnreadCountsApiDto {
  std::optional<qint64> unreadConversations;
  std::optional<qint64> totalUnread;
  std::optional<qint64> totalUnreadMentions;
  TARVO_VALUE(UnreadCountsApiDto, unreadConversations, totalUnread, totalUnreadMentions)
  TARVO_DTO_IO(UnreadCountsApiDto)
  UnreadCountsEntity toEntity() const;
};

struct UnreadSummaryApiDto {
  std::optional<qint64> unreadConversations;
  std::optional<qint64> totalUnread;
  std::optional<qint64> totalUnreadMentions;
  std::optional<OrderedMap<QString, UnreadCountsApiDto>> byKind;
  std::optional<UnreadCountsApiDto> meetings;
  TARVO_VALUE(UnreadSummaryApiDto, unreadConversations, totalUnread, totalUnreadMentions, byKind,
              meetings)
  TARVO_DTO_IO(UnreadSummaryApiDto)
  // std::invalid_argument on a negative counter.
  UnreadSummaryEntity toEntity() const;
};

// ---- User directory ----

struct UserPhotoApiDto {
  std::optional<qint64> id;
  std::optional<QString> title;
  std::optional<QString> file;
  std::optional<qint64> size;
  std::optional<QString> status;
  std::optional<QString> type;
  TARVO_VALUE(UserPhotoApiDto, id, title, file, size, status, type)
  TARVO_DTO_IO(UserPhotoApiDto)
};

struct UserApiDto {
  qint64 id = 0;
  std::optional<QString> lastLogin;
  std::optional<bool> isActive;
  std::optional<QString> dateJoined;
  std::optional<QString> firstName;
  std::optional<QString> lastName;
  std::optional<QString> email;
  std::optional<QString> phone;
  std::optional<QString> position;
  std::optional<QString> ssoId;
  std::optional<QString> language;
  std::optional<bool> archived;
  std::optional<UserPhotoApiDto> photo;
  std::optional<QString> aboutMe;
  std::optional<QString> linkedinUrl;
  std::optional<QString> birthDate;
  std::optional<Json> settings;
  TARVO_VALUE(UserApiDto, id, lastLogin, isActive, dateJoined, firstName, lastName, email, phone,
              position, ssoId, language, archived, photo, aboutMe, linkedinUrl, birthDate, settings)
  TARVO_DTO_IO(UserApiDto)
  UserEntity toEntity() const;
};

struct UsersPageApiDto {
  std::optional<qint64> count;
  std::optional<qint64> next;
  std::optional<qint64> previous;
  std::optional<QList<UserApiDto>> results;
  TARVO_VALUE(UsersPageApiDto, count, next, previous, results)
  TARVO_DTO_IO(UsersPageApiDto)
  UsersPageEntity toEntity() const;
};
