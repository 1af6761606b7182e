/*
 * Holds the chat's data as plain structs that nest from small to large: attachments, reactions,
 * polls and meetings sit inside messages, and a message sits inside a conversation or a page. Each
 * TARVO_VALUE line names its struct's fields in declaration order, so a new field has to be added
 * in both places. An std::optional field separates "not given" from a false, zero or empty value.
 * Methods compute their answers from the fields on each call and store nothing, so a changed copy
 * needs no refresh.
 */
#pragma once
// The chat's entities: conversations, members, messages, attachments, polls, pins, system events,
// meetings, meeting notes and the user directory. Immutable values with value equality, a text
// form and copy-with (TARVO_VALUE); lists are held by value and handed out as const references.
#include "common/json.h"
#include "common/value_type.h"
#include "conversation_domain/entities/value_helpers.h"

#include <QDateTime>
#include <chrono>
#include <optional>

// A length of time in whole milliseconds.
struct Duration {
  // Whole milliseconds keep equality exact. The text form does not convert units: fromSeconds(2)
  // holds 2000 and prints as "2000ms".
  qint64 milliseconds = 0;
  static Duration fromSeconds(qint64 s) { return Duration{s * 1000}; }
  bool operator==(const Duration&) const = default;
  QString toString() const { return QString::number(milliseconds) + QStringLiteral("ms"); }
};

// ---- Enumerations with wire texts ----

enum class ConversationKind { channel, group, dm, external, agent, room };
QString enumText(ConversationKind kind);
QString wireText(ConversationKind kind);
// None for a missing text as well as for one without a wire row, so callers cannot tell the two
// apart from the result.
std::optional<ConversationKind> conversationKindFromValue(const std::optional<QString>& text);
// Returns a reference to one shared list that lives until the program ends; callers may keep it
// without copying.
const QList<ConversationKind>& allConversationKinds();

// Wire texts use underscores, as in "per_deal", while enumText keeps the enumerator's own
// spelling, "SupportThreadMode.perDeal". The two forms are not interchangeable.
enum class SupportThreadMode { single, perRequest, perDeal };
QString enumText(SupportThreadMode mode);
QString wireText(SupportThreadMode mode);
std::optional<SupportThreadMode> supportThreadModeFromValue(const std::optional<QString>& text);

enum class AutoNotesMode { never, meetings, all };
QString enumText(AutoNotesMode mode);
QString wireText(AutoNotesMode mode);
// A missing text counts as empty; no match gives `never`.
AutoNotesMode autoNotesModeFromValue(const std::optional<QString>& text);

// Has no wire text of its own here; the order matters because enumText picks the name by number.
enum class PresenceLevel { active, idle, offline };
QString enumText(PresenceLevel level);

// Enumerator names and wire texts are the same words, and enumText relies on that.
enum class MessageKind { text, file, system, agent, approval, notes, poll };
QString enumText(MessageKind kind);
QString wireText(MessageKind kind);
std::optional<MessageKind> messageKindFromValue(const std::optional<QString>& text);

// Worked out from an attachment's content type by AttachmentEntity::type(), with `document` for
// whatever is neither image, video nor audio.
enum class AttachmentType { media, voice, document };
QString enumText(AttachmentType type);

// Goes one way only: the tab can be written as wire text, and no reader is declared for it.
enum class SharedItemsTab { media, files, voice, links };
QString enumText(SharedItemsTab tab);
QString wireText(SharedItemsTab tab);

// `unknown` takes in each text without a row, so unlike the kinds above this type is read without
// an optional. enumText depends on the order of the list.
enum class SystemEventType {
  memberJoined,
  memberLeft,
  memberAdded,
  memberRemoved,
  conversationRenamed,
  conversationPhotoChanged,
  dmConvertedToGroup,
  call,
  meetingScheduled,
  unknown,
};
QString enumText(SystemEventType type);
QString wireText(SystemEventType type);
SystemEventType systemEventTypeFromValue(const QString& text);

// ---- Members and statuses ----

struct MemberStatusEntity {
  QString emoji;
  QString text;
  std::optional<QDateTime> expiresAt;
  TARVO_VALUE(MemberStatusEntity, emoji, text, expiresAt)

  // No expiry, or an expiry still ahead of `now` (the clock when not given).
  bool isActive(const std::optional<QDateTime>& now = std::nullopt) const;
  // Emoji and text, leaving out an empty one, joined by one space.
  QString label() const;
};

// `isActive` is a stored flag of the member and has no part in activeStatus(), which looks only at
// `status`. An absent `isOnline` is a third state beside true and false.
struct ConversationMemberEntity {
  QString ssoId;
  QString email;
  QString firstName;
  QString lastName;
  QString displayName;
  bool isActive = false;
  std::optional<bool> isOnline;
  std::optional<QDateTime> lastSeenAt;
  std::optional<QString> photoUrl;
  std::optional<QString> role;
  std::optional<QDateTime> joinedAt;
  qint64 lastReadSeq = 0;
  std::optional<QDateTime> mutedAt;
  std::optional<MemberStatusEntity> status;
  TARVO_VALUE(ConversationMemberEntity, ssoId, email, firstName, lastName, displayName, isActive,
              isOnline, lastSeenAt, photoUrl, role, joinedAt, lastReadSeq, mutedAt, status)

  std::optional<MemberStatusEntity> activeStatus(
      const std::optional<QDateTime>& now = std::nullopt) const;
};

struct ConversationAgentEntity {
  QString id;
  QString name;
  std::optional<QString> avatarUrl;
  TARVO_VALUE(ConversationAgentEntity, id, name, avatarUrl)
};

// Its presence in ConversationEntity::support is what marks a support conversation, even if each
// optional field in it is empty.
struct ConversationSupportEntity {
  std::optional<SupportThreadMode> threadMode;
  std::optional<QString> lineId;
  QString lineName;
  QString providerName;
  std::optional<QString> providerAvatarUrl;
  TARVO_VALUE(ConversationSupportEntity, threadMode, lineId, lineName, providerName,
              providerAvatarUrl)
};

// Field order matters: without() fills the result by position, and since all three fields have the
// same type, swapping two of them would compile and mix up the counters.
struct UnreadCountsEntity {
  qint64 unreadConversations = 0;
  qint64 totalUnread = 0;
  qint64 totalUnreadMentions = 0;
  TARVO_VALUE(UnreadCountsEntity, unreadConversations, totalUnread, totalUnreadMentions)

  // Each counter minus the other's, kept within 0 and this counter. A negative counter cannot
  // bound the range: std::invalid_argument.
  UnreadCountsEntity without(const UnreadCountsEntity& other) const;
};

// The total, the counts by kind and the meetings' counts are stored side by side. None is derived
// from the others here, so whoever changes one must bring the rest in line.
struct UnreadSummaryEntity {
  UnreadCountsEntity total;
  OrderedMap<ConversationKind, UnreadCountsEntity> byKind;
  UnreadCountsEntity meetings;
  TARVO_VALUE(UnreadSummaryEntity, total, byKind, meetings)
};

// ---- Attachments and shared items ----

struct AttachmentEntity {
  QString id;
  QString filename;
  std::optional<QString> url;
  std::optional<QDateTime> urlExpiresAt;
  std::optional<QString> contentType;
  std::optional<qint64> size;
  std::optional<QString> status;
  std::optional<QDateTime> createdAt;
  std::optional<QString> kind;
  std::optional<QString> thumbnailUrl;
  std::optional<qint64> width;
  std::optional<qint64> height;
  std::optional<Duration> duration;
  QList<qint64> waveform;
  TARVO_VALUE(AttachmentEntity, id, filename, url, urlExpiresAt, contentType, size, status,
              createdAt, kind, thumbnailUrl, width, height, duration, waveform)

  AttachmentType type() const;
  bool isImage() const;
  bool isVideo() const;
};

// `attachment` and `url` are both optional, so a reader has to check which of them the item
// carries.
struct SharedItemEntity {
  QString messageId;
  std::optional<qint64> seq;
  QString senderId;
  std::optional<QString> senderName;
  std::optional<QDateTime> sentAt;
  std::optional<AttachmentEntity> attachment;
  std::optional<QString> url;
  TARVO_VALUE(SharedItemEntity, messageId, seq, senderId, senderName, sentAt, attachment, url)
};

// The cursor is absent when none was given; an empty page and a missing cursor are independent of
// each other.
struct SharedItemsPageEntity {
  QList<SharedItemEntity> items;
  std::optional<QString> nextCursor;
  TARVO_VALUE(SharedItemsPageEntity, items, nextCursor)
};

// ---- Polls, pins, system events ----

struct PollOptionEntity {
  qint64 id = 0;
  QString text;
  qint64 votes = 0;
  QStringList voterNames;
  QStringList voterIds;
  TARVO_VALUE(PollOptionEntity, id, text, votes, voterNames, voterIds)
};

// `myVotes` holds option ids, not positions in `options`. It must agree with the counts already in
// `votes`, because withMyVotes() subtracts the old choice before adding the new one.
struct PollEntity {
  QString question;
  bool anonymous = false;
  bool multiple = false;
  std::optional<QDateTime> closesAt;
  std::optional<QDateTime> closedAt;
  qint64 totalVoters = 0;
  QList<qint64> myVotes;
  QList<PollOptionEntity> options;
  TARVO_VALUE(PollEntity, question, anonymous, multiple, closesAt, closedAt, totalVoters, myVotes,
              options)

  qint64 totalVotes() const;
  // True once `closedAt` is set or `closesAt` lies before `now`. A poll with neither stays open.
  bool isClosed(const std::optional<QDateTime>& now = std::nullopt) const;
  // The poll after the signed-in member's choice changed to `optionIds`, shown before the
  // service answers.
  PollEntity withMyVotes(const QList<qint64>& optionIds) const;
};

struct MessagePinEntity {
  std::optional<QDateTime> pinnedAt;
  std::optional<QString> pinnedByName;
  TARVO_VALUE(MessagePinEntity, pinnedAt, pinnedByName)
};

// The payload starts as an empty object, not as null, so a default event can be searched by key
// like a filled one.
struct SystemEventEntity {
  SystemEventType type = SystemEventType::unknown;
  Json payload = Json::object();
  TARVO_VALUE(SystemEventEntity, type, payload)
};

// ---- Meetings and meeting notes ----

struct MeetingUserEntity {
  QString ssoId;
  QString email;
  QString firstName;
  QString lastName;
  QString displayName;
  std::optional<QString> position;
  std::optional<QString> photoUrl;
  bool isActive = false;
  TARVO_VALUE(MeetingUserEntity, ssoId, email, firstName, lastName, displayName, position, photoUrl,
              isActive)
};

struct MeetingOccurrenceEntity {
  QDateTime startsAt;
  QDateTime endsAt;
  TARVO_VALUE(MeetingOccurrenceEntity, startsAt, endsAt)
};

// `user` is absent for an invitation that is not tied to a directory user. Such an invitation
// stays among the guests but is not found by invitationOf().
struct MeetingInvitationEntity {
  QString id;
  std::optional<MeetingUserEntity> user;
  QString email;
  QString channel;
  QString delivery;
  QString response = QStringLiteral("none");
  std::optional<QDateTime> respondedAt;
  TARVO_VALUE(MeetingInvitationEntity, id, user, email, channel, delivery, response, respondedAt)
};

// `startsAt` is the base for endsAt() and for the fallback in times(); `nextStartsAt` plays no
// part in either. `createdBy` decides who is left out of guestInvitations().
struct MeetingEntity {
  QString id;
  std::optional<QString> conversationId;
  QString code;
  QString path;
  QString title;
  QDateTime startsAt;
  std::optional<QDateTime> nextStartsAt;
  qint64 durationMinutes = 0;
  std::optional<QString> timezone;
  QString repeat = QStringLiteral("none");
  std::optional<qint64> reminderMinutes;
  bool remindGuests = false;
  QString source;
  QString calendarProvider;
  bool guestsAllowed = false;
  std::optional<MeetingUserEntity> createdBy;
  std::optional<QDateTime> createdAt;
  QList<MeetingInvitationEntity> invitations;
  QList<MeetingOccurrenceEntity> occurrences;
  qint64 unreadCount = 0;
  TARVO_VALUE(MeetingEntity, id, conversationId, code, path, title, startsAt, nextStartsAt,
              durationMinutes, timezone, repeat, reminderMinutes, remindGuests, source,
              calendarProvider, guestsAllowed, createdBy, createdAt, invitations, occurrences,
              unreadCount)

  QDateTime endsAt() const;
  // The listed occurrences, or one made from the meeting's own start and end when the list is
  // empty. The result therefore has at least one entry.
  QList<MeetingOccurrenceEntity> times() const;
  // True for each text other than exactly "none", which is the default of `repeat`.
  bool repeats() const;
  // The invitations other than the creator's own, matched by sso id, in their stored order.
  QList<MeetingInvitationEntity> guestInvitations() const;
  // The first invitation whose user has that sso id, as a copy; none when nobody matches.
  std::optional<MeetingInvitationEntity> invitationOf(const QString& ssoId) const;
};

struct MeetingActionItemEntity {
  QString text;
  std::optional<QString> ownerName;
  std::optional<QString> due;
  TARVO_VALUE(MeetingActionItemEntity, text, ownerName, due)
};

struct MeetingTopicEntity {
  QString title;
  std::optional<Duration> start;
  QString summary;
  TARVO_VALUE(MeetingTopicEntity, title, start, summary)
};

// `status` may be absent, and notes without one count as ready.
struct MeetingNotesEntity {
  std::optional<QString> transcriptionId;
  std::optional<QString> callId;
  std::optional<QString> status;
  std::optional<Duration> duration;
  std::optional<qint64> people;
  QString title;
  QString overview;
  QStringList decisions;
  QList<MeetingActionItemEntity> actionItems;
  QStringList openQuestions;
  QList<MeetingTopicEntity> topics;
  TARVO_VALUE(MeetingNotesEntity, transcriptionId, callId, status, duration, people, title,
              overview, decisions, actionItems, openQuestions, topics)

  bool isReady() const;
  // True when a decision, action item, open question or topic is present. A title or overview
  // alone does not count.
  bool hasDetails() const;
};

// ---- Messages ----

struct MessageReactionEntity {
  QString emoji;
  qint64 count = 0;
  bool me = false;
  NameMap users;
  TARVO_VALUE(MessageReactionEntity, emoji, count, me, users)
};

// Carries its own text, names and mentioned users instead of pointing to a MessageEntity, so it
// can be read without the source message.
struct ForwardedMessageEntity {
  QString messageId;
  QString conversationId;
  QString conversationName;
  std::optional<ConversationKind> conversationKind;
  QString senderId;
  QString senderName;
  std::optional<QDateTime> sentAt;
  QString text;
  NameMap mentionedUsers;
  TARVO_VALUE(ForwardedMessageEntity, messageId, conversationId, conversationName, conversationKind,
              senderId, senderName, sentAt, text, mentionedUsers)
};

// The forwarded message, meeting notes, meeting, pin and poll are large and few messages carry one:
// they are held shared, so a plain message pays one pointer for each.
struct MessageEntity {
  QString id;
  QString conversationId;
  QString senderId;
  QString text;
  std::optional<QDateTime> sentAt;
  std::optional<QString> subject;
  std::optional<qint64> seq;
  std::optional<MessageKind> kind;
  std::optional<QString> senderName;
  std::optional<QString> senderPhotoUrl;
  std::optional<QDateTime> deletedAt;
  std::optional<QDateTime> editedAt;
  std::optional<SystemEventEntity> systemEvent;
  QList<AttachmentEntity> attachments;
  std::optional<QString> attachmentKind;
  std::optional<QString> clientMsgId;
  NameMap mentionedUsers;
  bool mentionsAll = false;
  std::optional<qint64> threadSeq;
  qint64 replyCount = 0;
  std::optional<qint64> lastReplySeq;
  // A struct cannot hold itself by value, not even inside std::optional, so the reply links need
  // the indirection that Shared gives.
  Shared<MessageEntity> latestReply;
  Shared<MessageEntity> replyTo;
  Shared<ForwardedMessageEntity> forwarded;
  QList<MessageReactionEntity> reactions;
  // Free-form data that runId() and runStatus() read whatever the message's kind is. Absent by
  // default, unlike a system event's payload.
  std::optional<Json> payload;
  Shared<MeetingNotesEntity> meetingNotes;
  Shared<MeetingEntity> meeting;
  Shared<MessagePinEntity> pin;
  Shared<PollEntity> poll;
  TARVO_VALUE(MessageEntity, id, conversationId, senderId, text, sentAt, subject, seq, kind,
              senderName, senderPhotoUrl, deletedAt, editedAt, systemEvent, attachments,
              attachmentKind, clientMsgId, mentionedUsers, mentionsAll, threadSeq, replyCount,
              lastReplySeq, latestReply, replyTo, forwarded, reactions, payload, meetingNotes,
              meeting, pin, poll)

  // The payload's "run_id" and "status" as text; none without a payload or value.
  std::optional<QString> runId() const;
  std::optional<QString> runStatus() const;
};

struct MessagesPageEntity {
  QList<MessageEntity> messages;
  bool hasMore = false;
  qint64 conversationLastSeq = 0;
  TARVO_VALUE(MessagesPageEntity, messages, hasMore, conversationLastSeq)
};

// The post and its replies are separate: `replies` may be empty while `post` is always there, at
// least as a default message.
struct ThreadPageEntity {
  MessageEntity post;
  QList<MessageEntity> replies;
  bool hasMore = false;
  TARVO_VALUE(ThreadPageEntity, post, replies, hasMore)
};

struct TypingEventEntity {
  QString conversationId;
  QString userId;
  QString name;
  bool isTyping = false;
  TARVO_VALUE(TypingEventEntity, conversationId, userId, name, isTyping)
};

// A piece of streamed agent output. A plain class: compared by identity.
class AgentDeltaEntity {
public:
  // The arguments are taken by value and moved into the fields. Inside the parentheses each name
  // means the parameter, outside them the field of the same name. `seq` has no default value, so
  // this constructor is what guarantees it is set.
  AgentDeltaEntity(QString conversationId, QString runId, qint64 seq, QList<Json> events)
      : conversationId(std::move(conversationId)),
        runId(std::move(runId)),
        seq(seq),
        events(std::move(events)) {}
  QString conversationId;
  QString runId;
  qint64 seq;
  QList<Json> events;
};

// ---- Conversations ----

struct ConversationEntity {
  QString id;
  std::optional<ConversationKind> kind;
  QString title;
  std::optional<QString> topic;
  bool isPrivate = false;
  std::optional<QDateTime> createdAt;
  std::optional<QDateTime> archivedAt;
  std::optional<QDateTime> lastMessageAt;
  qint64 lastSeq = 0;
  std::optional<MessageEntity> lastMessage;
  qint64 unreadCount = 0;
  qint64 unreadMentions = 0;
  qint64 myLastReadSeq = 0;
  std::optional<QString> myRole;
  bool isMuted = false;
  std::optional<QDateTime> mutedUntil;
  QList<ConversationMemberEntity> membersPreview;
  qint64 memberCount = 0;
  std::optional<bool> isOnline;
  std::optional<PresenceLevel> presenceLevel;
  std::optional<qint64> presenceVersion;
  std::optional<QDateTime> lastSeenAt;
  std::optional<bool> isInCall;
  bool isMeeting = false;
  std::optional<QString> photoUrl;
  std::optional<QString> photoLargeUrl;
  std::optional<QString> agentId;
  std::optional<ConversationAgentEntity> agent;
  std::optional<ConversationSupportEntity> support;
  TARVO_VALUE(ConversationEntity, id, kind, title, topic, isPrivate, createdAt, archivedAt,
              lastMessageAt, lastSeq, lastMessage, unreadCount, unreadMentions, myLastReadSeq,
              myRole, isMuted, mutedUntil, membersPreview, memberCount, isOnline, presenceLevel,
              presenceVersion, lastSeenAt, isInCall, isMeeting, photoUrl, photoLargeUrl, agentId,
              agent, support)

  // Not external, not a support conversation, not archived.
  bool canCall() const;
};

struct ConversationsPageEntity {
  QList<ConversationEntity> conversations;
  std::optional<QString> nextCursor;
  TARVO_VALUE(ConversationsPageEntity, conversations, nextCursor)
};

// ---- User directory ----

struct UserEntity {
  qint64 id = 0;
  std::optional<QString> ssoId;
  QString firstName;
  QString lastName;
  QString email;
  std::optional<QString> phone;
  std::optional<QString> position;
  std::optional<QString> photoUrl;
  std::optional<QString> language;
  std::optional<QString> aboutMe;
  std::optional<QString> linkedinUrl;
  std::optional<QDateTime> birthDate;
  std::optional<QDateTime> lastLogin;
  std::optional<QDateTime> dateJoined;
  bool isActive = false;
  bool archived = false;
  TARVO_VALUE(UserEntity, id, ssoId, firstName, lastName, email, phone, position, photoUrl,
              language, aboutMe, linkedinUrl, birthDate, lastLogin, dateJoined, isActive, archived)

  QString fullName() const;
};

// Pages are linked by optional numbers in both directions, unlike the text cursors of the other
// lists. `count` is stored separately and need not equal the length of `users`.
struct UsersPageEntity {
  qint64 count = 0;
  std::optional<qint64> next;
  std::optional<qint64> previous;
  QList<UserEntity> users;
  TARVO_VALUE(UsersPageEntity, count, next, previous, users)
};
