/*
 * Pairs each JSON shape with a struct and a table naming each field's key and, where needed, its
 * own reading rule. Data goes from a page or conversation down through messages to senders,
 * attachments and threads, and the toEntity methods turn it into entities. Fields that must be
 * there are plain values, the others mostly std::optional, and date-times stay text until
 * conversion. Message conversions take the conversation id from the caller. Messages and threads
 * contain each other, so the order of declarations matters.
 */
#pragma once
// Transfer objects of the chat service's JSON, each described once by its wire table, and their
// conversion into the chat's entities. Readers are strict (JsonTypeError on a wrong type); the
// free-form parts (polls, pins, system events, meeting notes, forwarded mentions) are kept as
// they came or read leniently, by the chat's own rules in chat_json.h.
#include "common/wire_page.h"
#include "conversation_data/models/chat_json.h"
#include "conversation_data/models/page_reading.h"
#include "conversation_domain/entities/chat_entities.h"

// ---- Shared basics ----

struct MessageSenderApiDto {
  // No field is required here, so a sender with nothing set is possible; personName then gives its
  // fallback.
  std::optional<QString> ssoId;
  std::optional<QString> email;
  std::optional<QString> firstName;
  std::optional<QString> lastName;
  std::optional<QString> displayName;
  std::optional<bool> isActive;
  std::optional<QString> photoUrl;
  // photoUrl is filled from the key "photo" by a rule of its own, as are the photo addresses of
  // meeting users and conversations.
  TARVO_WIRE_VALUE(MessageSenderApiDto, "sender", (ssoId, "sso_id"), (email, "email"),
                   (firstName, "first_name"), (lastName, "last_name"),
                   (displayName, "display_name"), (isActive, "is_active"),
                   (photoUrl, "photo", chatjson::photo))
};
using SendersById = OrderedMap<QString, MessageSenderApiDto>;

// The name to show for a user: display name, first and last name, e-mail; else `orElse`.
QString personName(const MessageSenderApiDto& user, const QString& orElse = QString());
// Maps each user id to the name personName finds, with the id itself as the fallback, so no
// mention ends up without a name unless its id is empty. Absent users give an empty map.
NameMap mentionNames(const std::optional<SendersById>& users);

// ---- Attachments and shared items ----

struct AttachmentLinkApiDto {
  // The same shape serves an attachment's link and its thumbnail; of a thumbnail, toEntity uses
  // only this address and not the expiry.
  std::optional<QString> url;
  std::optional<QString> expiresAt;
  TARVO_WIRE_VALUE(AttachmentLinkApiDto, "", (url, "url"), (expiresAt, "expires_at"))
};

// "waveform": numbers, each read as an integer (a fraction cut off); anything else is an error.
std::optional<QList<qint64>> readWaveform(JsonFields& f, const char* key);
// Counterpart of readWaveform in the attachment's table. It must keep an absent list apart from an
// empty one, which it does by writing null for the first and [] for the second.
Json writeWaveform(const std::optional<QList<qint64>>& samples);

// A file of a message or a shared item. Its address can come as `url` or inside `link`, and
// toEntity prefers the link: url "a" with link url "b" gives "b", and with a link that has no url
// gives "a". Only the link carries an expiry time.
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
  // Stays unset in the entity when absent, so an unknown length is not mistaken for a length of
  // zero.
  std::optional<qint64> durationMs;
  std::optional<QList<qint64>> waveform;
  TARVO_WIRE_VALUE(AttachmentApiDto, "attachment", (id, "id"), (filename, "filename"), (url, "url"),
                   (link, "link"), (contentType, "content_type"), (size, "size", wire::truncated),
                   (status, "status"), (createdAt, "created_at"), (kind, "kind"),
                   (thumbnail, "thumbnail"), (width, "width", wire::truncated),
                   (height, "height", wire::truncated),
                   (durationMs, "duration_ms", wire::truncated),
                   (waveform, "waveform", wire::custom(&readWaveform, &writeWaveform)))
  AttachmentEntity toEntity() const;
};

// The answer to creating an attachment. The id and the upload address are plain values because an
// upload cannot go on without them; the other two may be missing.
struct CreateAttachmentApiDto {
  QString attachmentId;
  QString uploadUrl;
  std::optional<QString> objectKey;
  std::optional<qint64> expiresIn;
  TARVO_WIRE_VALUE(CreateAttachmentApiDto, "answer", (attachmentId, "attachment_id"),
                   (uploadUrl, "upload_url"), (objectKey, "object_key"),
                   (expiresIn, "expires_in", wire::truncated))
};

// One item of a conversation's shared content. Its file and its `url` are separate optional
// fields, and toEntity passes on whichever are present without choosing between them.
struct SharedItemApiDto {
  QString messageId;
  std::optional<qint64> seq;
  // toEntity takes only the id and the display name from here: a missing sender gives an empty id
  // and no name, and there is no fallback to first name or e-mail as in personName.
  std::optional<MessageSenderApiDto> sender;
  std::optional<QString> createdAt;
  std::optional<AttachmentApiDto> attachment;
  std::optional<QString> url;
  TARVO_WIRE_VALUE(SharedItemApiDto, "shared item", (messageId, "message_id"),
                   (seq, "seq", wire::truncated), (sender, "sender"), (createdAt, "created_at"),
                   (attachment, "attachment"), (url, "url"))
  SharedItemEntity toEntity() const;
};

// The list rule is lenientPage, as for messages and conversations, with kSharedItem in place of
// their item constants. toEntity gives an empty list for absent results and treats an empty cursor
// as the end.
struct SharedItemsPageApiDto
    : wire::CursorPage<SharedItemApiDto,
                       chatjson::lenientPage<SharedItemApiDto, chatjson::kSharedItem>> {
  TARVO_WIRE_PAGE(SharedItemsPageApiDto, "shared items page")
  SharedItemsPageEntity toEntity() const;
};

// ---- Free-form parts ----

std::optional<PollEntity> pollFrom(const std::optional<Json>& poll);
// Takes a plain Json, not an optional one, because MessageApiDto::pinned accepts any value and is
// declared that way.
std::optional<MessagePinEntity> pinFrom(const Json& pinned);
// The three arguments match fields that both MessageApiDto and ConversationMessageApiDto have, so
// a full message and a conversation's last message can share this reading.
std::optional<SystemEventEntity> systemEventFrom(const std::optional<Json>& event,
                                                 const std::optional<QString>& body,
                                                 const std::optional<QString>& kind);
// Of the message forms here only MessageApiDto has meeting notes; the body is handed over beside
// them.
std::optional<MeetingNotesEntity> meetingNotesFrom(const std::optional<Json>& notes,
                                                   const std::optional<QString>& body);

// ---- Meetings ----

struct MeetingUserApiDto {
  std::optional<QString> ssoId;
  std::optional<QString> email;
  std::optional<QString> firstName;
  std::optional<QString> lastName;
  std::optional<QString> displayName;
  // This field sets the type apart from MessageSenderApiDto, which otherwise has the same fields
  // in nearly the same order; the two are not related by inheritance.
  std::optional<QString> position;
  std::optional<QString> photoUrl;
  std::optional<bool> isActive;
  TARVO_WIRE_VALUE(MeetingUserApiDto, "user", (ssoId, "sso_id"), (email, "email"),
                   (firstName, "first_name"), (lastName, "last_name"),
                   (displayName, "display_name"), (position, "position"),
                   (photoUrl, "photo", chatjson::photo), (isActive, "is_active"))
  MeetingUserEntity toEntity() const;
};

// One date of a meeting, kept as two texts. It has no conversion of its own.
struct MeetingOccurrenceApiDto {
  std::optional<QString> startsAt;
  std::optional<QString> endsAt;
  TARVO_WIRE_VALUE(MeetingOccurrenceApiDto, "", (startsAt, "starts_at"), (endsAt, "ends_at"))
};

struct MeetingInvitationApiDto {
  QString id;
  // Both the user and the e-mail below are optional, so code using an invitation must not count on
  // either being there.
  std::optional<MeetingUserApiDto> user;
  std::optional<QString> email;
  std::optional<QString> channel;
  std::optional<QString> delivery;
  std::optional<QString> response;
  std::optional<QString> respondedAt;
  TARVO_WIRE_VALUE(MeetingInvitationApiDto, "invitation", (id, "id"), (user, "user"),
                   (email, "email"), (channel, "channel"), (delivery, "delivery"),
                   (response, "response"), (respondedAt, "responded_at"))
  MeetingInvitationEntity toEntity() const;
};

// A meeting as it comes alone or inside a message. Only the id is required for reading, but
// conversion asks for more and can give none, so callers must handle a meeting that reads well and
// still yields no entity.
struct MeetingApiDto {
  QString id;
  std::optional<QString> conversationId;
  std::optional<QString> code;
  std::optional<QString> path;
  std::optional<QString> title;
  std::optional<QString> startsAt;
  // Kept apart from startsAt, so a meeting can carry both its own start and the next one.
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
  // The three counts of minutes and unread messages use the truncated rule, like the other whole
  // numbers here. A new field needs an entry in this table as well as its declaration, or it is
  // not read or written.
  TARVO_WIRE_VALUE(MeetingApiDto, "meeting", (id, "id"), (conversationId, "conversation_id"),
                   (code, "code"), (path, "path"), (title, "title"), (startsAt, "starts_at"),
                   (nextStartsAt, "next_starts_at"),
                   (durationMinutes, "duration_minutes", wire::truncated), (timezone, "timezone"),
                   (repeat, "repeat"), (reminderMinutes, "reminder_minutes", wire::truncated),
                   (remindGuests, "remind_guests"), (source, "source"),
                   (calendarProvider, "calendar_provider"), (guestsAllowed, "guests_allowed"),
                   (createdBy, "created_by"), (createdAt, "created_at"),
                   (invitations, "invitations"), (occurrences, "occurrences"),
                   (unreadCount, "unread_count", wire::truncated))
  // None when the meeting has no readable start.
  std::optional<MeetingEntity> toEntity() const;
};

// ---- Messages ----

struct MessageThreadApiDto;

// What every form of a message carries under the same keys and rules ("seq" truncated,
// "mentioned_users" a map of senders): each form wires these among its own fields, in its own
// order.
struct MessageCoreApiDto {
  // This struct has no wire table. A field added here has to be entered in the tables of
  // MessageReplyToApiDto, MessageApiDto and ConversationMessageApiDto too, or those forms will not
  // carry it.
  std::optional<qint64> seq;
  std::optional<QString> kind;
  std::optional<QString> body;
  std::optional<QList<AttachmentApiDto>> attachments;
  std::optional<QString> deletedAt;
  std::optional<SendersById> mentionedUsers;
  // The derived forms have this struct as a base, and a defaulted comparison of a derived type
  // needs its base to be comparable.
  bool operator==(const MessageCoreApiDto&) const = default;
  // An entity with these fields: its seq, kind, text, files, deletion and mentioned names.
  MessageEntity coreEntity() const;
};

// The message that another one answers, in a shortened form. Its id is optional, unlike that of a
// full message, and it has no conversation id key, so toEntity needs the conversation's id from
// the caller.
struct MessageReplyToApiDto : MessageCoreApiDto {
  std::optional<QString> id;
  std::optional<MessageSenderApiDto> sender;
  std::optional<QString> attachmentKind;
  TARVO_WIRE_VALUE(MessageReplyToApiDto, "reply_to", (id, "id"), (seq, "seq", wire::truncated),
                   (sender, "sender"), (kind, "kind"), (body, "body"), (attachments, "attachments"),
                   (attachmentKind, "attachment_kind"), (deletedAt, "deleted_at"),
                   (mentionedUsers, "mentioned_users", chatjson::objectMap<MessageSenderApiDto>))
  MessageEntity toEntity(const QString& conversationId) const;
};

// The source of a forwarded message. It does not build on MessageCoreApiDto, as it has no seq,
// kind, attachments or deletion, and it names its own conversation, so toEntity takes no id.
struct MessageForwardedApiDto {
  std::optional<QString> messageId;
  std::optional<QString> conversationId;
  std::optional<QString> conversationName;
  std::optional<QString> conversationKind;
  std::optional<MessageSenderApiDto> sender;
  std::optional<QString> createdAt;
  std::optional<QString> body;
  // Read by the lenient map rule, where the other message forms use the strict objectMap.
  std::optional<SendersById> mentionedUsers;
  TARVO_WIRE_VALUE(MessageForwardedApiDto, "forwarded", (messageId, "message_id"),
                   (conversationId, "conversation_id"), (conversationName, "conversation_name"),
                   (conversationKind, "conversation_kind"), (sender, "sender"),
                   (createdAt, "created_at"), (body, "body"),
                   (mentionedUsers, "mentioned_users",
                    chatjson::lenientObjectMap<MessageSenderApiDto>))
  ForwardedMessageEntity toEntity() const;
};

struct MessageReactionApiDto {
  std::optional<QString> emoji;
  // Read from its own key and not counted from `users`, so the two may differ and neither can
  // stand in for the other.
  std::optional<qint64> count;
  std::optional<bool> me;
  std::optional<QList<MessageSenderApiDto>> users;
  TARVO_WIRE_VALUE(MessageReactionApiDto, "reaction", (emoji, "emoji"),
                   (count, "count", wire::truncated), (me, "me"), (users, "users"))
};

// A message's thread, held by pointer as it holds messages again.
Shared<MessageThreadApiDto> readThread(JsonFields& f, const char* key);
// Takes the pointer as it is, which may be null for a message without a thread. With readThread it
// lets the table of MessageApiDto name the thread while MessageThreadApiDto is still only
// declared.
Json writeThread(const Shared<MessageThreadApiDto>& thread);

// The full form of a message, used in message pages, as a thread's post and among a thread's
// replies. Parts with a fixed shape have their own types; system event, payload, meeting notes,
// pin and poll stay raw JSON, and functions such as pollFrom and pinFrom read them later.
struct MessageApiDto : MessageCoreApiDto {
  QString id;
  // Optional, which is why toEntity also takes a conversation id: a message nested in a page or
  // thread need not name its conversation.
  std::optional<QString> conversationId;
  std::optional<MessageSenderApiDto> sender;
  std::optional<QString> subject;
  std::optional<Json> systemEvent;
  std::optional<QString> clientMsgId;
  std::optional<QString> createdAt;
  std::optional<QString> editedAt;
  std::optional<bool> mentionsAll;
  // A number separate from `seq`, with its own key, so positions in a thread and in the
  // conversation must not be compared with each other.
  std::optional<qint64> threadSeq;
  Shared<MessageThreadApiDto> thread;
  std::optional<MessageReplyToApiDto> replyTo;
  std::optional<QList<MessageReactionApiDto>> reactions;
  std::optional<Json> payload;
  std::optional<MessageForwardedApiDto> forwarded;
  std::optional<Json> meetingNotes;
  std::optional<MeetingApiDto> meeting;
  // The only raw part that is not optional. The anyValue rule lets it hold something other than an
  // object, where its neighbours use rawObject.
  Json pinned;
  std::optional<Json> poll;
  TARVO_WIRE_VALUE(MessageApiDto, "message", (id, "id"), (conversationId, "conversation_id"),
                   (seq, "seq", wire::truncated), (sender, "sender"), (kind, "kind"),
                   (body, "body"), (subject, "subject"),
                   (systemEvent, "system_event", chatjson::rawObject), (attachments, "attachments"),
                   (clientMsgId, "client_msg_id"), (createdAt, "created_at"),
                   (deletedAt, "deleted_at"), (editedAt, "edited_at"),
                   (mentionedUsers, "mentioned_users", chatjson::objectMap<MessageSenderApiDto>),
                   (mentionsAll, "mentions_all"), (threadSeq, "thread_seq", wire::truncated),
                   (thread, "thread", wire::custom(&readThread, &writeThread)),
                   (replyTo, "reply_to"), (reactions, "reactions"),
                   (payload, "payload", chatjson::rawObject), (forwarded, "forwarded"),
                   (meetingNotes, "meeting_notes", chatjson::rawObject), (meeting, "meeting"),
                   (pinned, "pinned", chatjson::anyValue), (poll, "poll", chatjson::rawObject))
  MessageEntity toEntity(const QString& conversationId) const;
};

// Defined after MessageApiDto because its table reads a list of them, while a message holds its
// thread only by pointer. Such replies can again have threads, so the structure is recursive.
struct MessageThreadApiDto {
  std::optional<qint64> replyCount;
  std::optional<qint64> lastReplySeq;
  std::optional<QList<MessageApiDto>> latestReplies;
  TARVO_WIRE_VALUE(MessageThreadApiDto, "thread", (replyCount, "reply_count", wire::truncated),
                   (lastReplySeq, "last_reply_seq", wire::truncated),
                   (latestReplies, "latest_replies"))
};

// The short form behind ConversationApiDto::lastMessage. Its sender comes as two flat texts, not
// as a sender object, so there are no name parts for personName to choose from.
struct ConversationMessageApiDto : MessageCoreApiDto {
  QString id;
  std::optional<QString> senderSsoId;
  std::optional<QString> senderName;
  std::optional<QString> createdAt;
  std::optional<Json> systemEvent;
  // A kind given beside the attachment list, under its own key, as in MessageReplyToApiDto; the
  // full message has no such field.
  std::optional<QString> attachmentKind;
  std::optional<bool> mentionsAll;
  TARVO_WIRE_VALUE(ConversationMessageApiDto, "last_message", (id, "id"),
                   (seq, "seq", wire::truncated), (kind, "kind"), (body, "body"),
                   (senderSsoId, "sender_sso_id"), (senderName, "sender_name"),
                   (createdAt, "created_at"), (deletedAt, "deleted_at"),
                   (systemEvent, "system_event", chatjson::rawObject), (attachments, "attachments"),
                   (attachmentKind, "attachment_kind"),
                   (mentionedUsers, "mentioned_users", chatjson::objectMap<MessageSenderApiDto>),
                   (mentionsAll, "mentions_all"))
  MessageEntity toEntity(const QString& conversationId) const;
};

// A page of messages. Items that do not read are skipped with a log line, so one bad message
// never costs the rest of its page.
struct MessagesPageApiDto {
  std::optional<QList<MessageApiDto>> results;
  std::optional<bool> hasMore;
  // Belongs to the whole conversation and not to this page, so it must not be taken for the seq of
  // the page's last message.
  std::optional<qint64> conversationLastSeq;
  // The page does not name its conversation in a key of its own, so toEntity takes the id and can
  // hand it to every message.
  TARVO_WIRE_VALUE(MessagesPageApiDto, "messages page",
                   (results, "results",
                    chatjson::lenientPage<MessageApiDto, chatjson::kMessageItem>),
                   (hasMore, "has_more"),
                   (conversationLastSeq, "conversation_last_seq", wire::truncated))
  MessagesPageEntity toEntity(const QString& conversationId) const;
};

// The thread's post: an object that must be there.
MessageApiDto readPost(JsonFields& f, const char* key);
// Takes a message and not an optional one, in line with readPost: a thread page without its post
// is not a valid page.
Json writePost(const MessageApiDto& post);

// A thread's post with a page of its replies. The two parts fail differently: an unreadable reply
// is skipped by lenientPage, while a missing post makes the whole page fail.
struct ThreadPageApiDto {
  MessageApiDto post;
  std::optional<QList<MessageApiDto>> results;
  std::optional<bool> hasMore;
  TARVO_WIRE_VALUE(ThreadPageApiDto, "thread page",
                   (post, "post", wire::custom(&readPost, &writePost)),
                   (results, "results",
                    chatjson::lenientPage<MessageApiDto, chatjson::kThreadReplyItem>),
                   (hasMore, "has_more"))
  ThreadPageEntity toEntity(const QString& conversationId) const;
};

// ---- Conversations ----

struct MemberStatusApiDto {
  // A status can be present in the JSON and still convert to none: text " " with an empty emoji
  // counts as no status, even if an expiry is set.
  std::optional<QString> text;
  std::optional<QString> emoji;
  std::optional<QString> expiresAt;
  TARVO_WIRE_VALUE(MemberStatusApiDto, "status", (text, "text"), (emoji, "emoji"),
                   (expiresAt, "expires_at"))
  // None when emoji and text are both empty after trimming.
  std::optional<MemberStatusEntity> toEntity() const;
};

// A member's user: a sender's fields, in the sender's order, then whether and when they were
// online.
struct ConversationMemberUserApiDto : MessageSenderApiDto {
  std::optional<bool> isOnline;
  std::optional<QString> lastSeenAt;
  // This list repeats the sender's fields because it covers the whole value, while the wire list
  // below names only the two added ones. A field added to MessageSenderApiDto must be added here
  // as well.
  TARVO_VALUE(ConversationMemberUserApiDto, ssoId, email, firstName, lastName, displayName,
              isActive, photoUrl, isOnline, lastSeenAt)
  TARVO_WIRE_EXTENDS(ConversationMemberUserApiDto, MessageSenderApiDto, "user",
                     (isOnline, "is_online"), (lastSeenAt, "last_seen_at"))
};

// A member joins a user with what is true of that user in this conversation, such as role, read
// position and muting. The user itself is optional, so toEntity has to cope with a member without
// one.
struct ConversationMemberApiDto {
  std::optional<ConversationMemberUserApiDto> user;
  std::optional<QString> role;
  std::optional<QString> joinedAt;
  // A position in the conversation's seq numbering and not a count of messages.
  std::optional<qint64> lastReadSeq;
  std::optional<QString> mutedAt;
  std::optional<MemberStatusApiDto> status;
  TARVO_WIRE_VALUE(ConversationMemberApiDto, "member", (user, "user"), (role, "role"),
                   (joinedAt, "joined_at"), (lastReadSeq, "last_read_seq", wire::truncated),
                   (mutedAt, "muted_at"), (status, "status"))
  ConversationMemberEntity toEntity() const;
};

// Sent with the conversation itself. It has no toEntity of its own, so its fields are taken over
// by whoever converts the conversation. `online` and `level` are separate fields, and either can
// be absent while the other is set.
struct ConversationPresenceApiDto {
  std::optional<bool> online;
  std::optional<QString> level;
  std::optional<bool> inCall;
  std::optional<qint64> version;
  std::optional<QString> lastSeenAt;
  TARVO_WIRE_VALUE(ConversationPresenceApiDto, "presence", (online, "online"), (level, "level"),
                   (inCall, "in_call"), (version, "version", wire::truncated),
                   (lastSeenAt, "last_seen_at"))
};

// All fields are optional, and the conversion returns an optional as well, so an agent object in
// the JSON does not guarantee an agent entity.
struct ConversationAgentApiDto {
  std::optional<QString> id;
  std::optional<QString> name;
  std::optional<QString> avatarUrl;
  TARVO_WIRE_VALUE(ConversationAgentApiDto, "agent", (id, "id"), (name, "name"),
                   (avatarUrl, "avatar_url"))
  std::optional<ConversationAgentEntity> toEntity() const;
};

// Also stands for a line that came as bare text: readLine then gives that text as the id, so
// "line": "x7" leads to id "x7" with no key and no name.
struct SupportLineRefApiDto {
  std::optional<QString> id;
  std::optional<QString> key;
  std::optional<QString> name;
  TARVO_WIRE_VALUE(SupportLineRefApiDto, "", (id, "id"), (key, "key"), (name, "name"))
};

struct SupportProviderApiDto {
  std::optional<QString> id;
  std::optional<QString> displayName;
  std::optional<QString> avatarUrl;
  TARVO_WIRE_VALUE(SupportProviderApiDto, "provider", (id, "id"), (displayName, "display_name"),
                   (avatarUrl, "avatar_url"))
};

// The large photo: "photo_large_url"; only when that is absent or null, "large_url" of an
// object "photo". A present but empty or non-text value gives none without falling back.
std::optional<QString> readLargePhoto(JsonFields& f, const char* key);
// "line": an object, or a text that is the line's id; any other value reads as none.
std::optional<SupportLineRefApiDto> readLine(JsonFields& f, const char* key);

// One conversation as it appears in a list or alone. Only the id is required. Most keys are read
// by the common rules; the large photo and the line need custom readers because each can arrive in
// more than one shape.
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
  // Uses the short message form with the flat sender, not MessageApiDto, so it holds no thread,
  // reactions or reply.
  std::optional<ConversationMessageApiDto> lastMessage;
  std::optional<qint64> unreadCount;
  std::optional<qint64> unreadMentions;
  std::optional<qint64> myLastReadSeq;
  std::optional<QString> myRole;
  std::optional<bool> myMuted;
  // Separate from myMuted, so a mute may come without an end time.
  std::optional<QString> myMutedUntil;
  // A preview, so its length must not be used as the number of members; memberCount has a key of
  // its own.
  std::optional<QList<ConversationMemberApiDto>> membersPreview;
  std::optional<qint64> memberCount;
  std::optional<ConversationPresenceApiDto> presence;
  std::optional<bool> isMeeting;
  std::optional<QString> photoUrl;
  // readLargePhoto may look into the object "photo", which photoUrl is read from as well. With
  // "photo_large_url" null and a "photo" whose "large_url" is "b" the result is "b"; with
  // "photo_large_url" an empty text it is none.
  std::optional<QString> photoLargeUrl;
  // Comes apart from the `agent` object below, so the id can be known when no agent object was
  // sent.
  std::optional<QString> agentId;
  std::optional<ConversationAgentApiDto> agent;
  std::optional<QString> threadMode;
  std::optional<SupportLineRefApiDto> line;
  std::optional<SupportProviderApiDto> provider;
  TARVO_WIRE_VALUE(ConversationApiDto, "conversation", (id, "id"), (kind, "kind"), (name, "name"),
                   (topic, "topic"), (isPrivate, "is_private"), (createdAt, "created_at"),
                   (archivedAt, "archived_at"), (lastMessageAt, "last_message_at"),
                   (lastSeq, "last_seq", wire::truncated), (lastMessage, "last_message"),
                   (unreadCount, "unread_count", wire::truncated),
                   (unreadMentions, "unread_mentions", wire::truncated),
                   (myLastReadSeq, "my_last_read_seq", wire::truncated), (myRole, "my_role"),
                   (myMuted, "my_muted"), (myMutedUntil, "my_muted_until"),
                   (membersPreview, "members_preview"),
                   (memberCount, "member_count", wire::truncated), (presence, "presence"),
                   (isMeeting, "is_meeting"), (photoUrl, "photo", chatjson::photo),
                   (photoLargeUrl, "photo_large_url",
                    wire::custom(&readLargePhoto, &chatjson::text)),
                   (agentId, "agent_id"), (agent, "agent"), (threadMode, "thread_mode"),
                   (line, "line", wire::custom(&readLine, &chatjson::object<SupportLineRefApiDto>)),
                   (provider, "provider"))
  ConversationEntity toEntity(const std::optional<QDateTime>& now = std::nullopt) const;
};

// A page of conversations; like the message page, an item that does not read is skipped with a
// log line.
struct ConversationsPageApiDto
    : wire::CursorPage<ConversationApiDto,
                       chatjson::lenientPage<ConversationApiDto, chatjson::kConversationItem>> {
  // The fields and the list rule come from the CursorPage base, so this table needs only the
  // page's name.
  TARVO_WIRE_PAGE(ConversationsPageApiDto, "conversations page")
  ConversationsPageEntity toEntity() const;
};

// The same three counters are used three times in the unread summary: as its base, for each kind
// and for meetings.
struct UnreadCountsApiDto {
  std::optional<qint64> unreadConversations;
  std::optional<qint64> totalUnread;
  std::optional<qint64> totalUnreadMentions;
  TARVO_WIRE_VALUE(UnreadCountsApiDto, "counts",
                   (unreadConversations, "unread_conversations", wire::truncated),
                   (totalUnread, "total_unread", wire::truncated),
                   (totalUnreadMentions, "total_unread_mentions", wire::truncated))
  UnreadCountsEntity toEntity() const;
};

// The whole app's counters, then the same counters by kind and for meetings.
struct UnreadSummaryApiDto : UnreadCountsApiDto {
  // An ordered map from kind to counters, read by the strict objectMap and not its lenient
  // variant.
  std::optional<OrderedMap<QString, UnreadCountsApiDto>> byKind;
  std::optional<UnreadCountsApiDto> meetings;
  // Lists the three inherited counters again with the two new fields, whereas the wire list below
  // adds only the new ones to the table of the base. The two lists must change together when a
  // field is added.
  TARVO_VALUE(UnreadSummaryApiDto, unreadConversations, totalUnread, totalUnreadMentions, byKind,
              meetings)
  TARVO_WIRE_EXTENDS(UnreadSummaryApiDto, UnreadCountsApiDto, "unread summary",
                     (byKind, "by_kind", chatjson::objectMap<UnreadCountsApiDto>),
                     (meetings, "meetings"))
  // std::invalid_argument on a negative counter.
  UnreadSummaryEntity toEntity() const;
};

// ---- User directory ----

struct UserPhotoApiDto {
  // A number, as is the user's own id, while ids of conversations, messages and attachments are
  // text.
  std::optional<qint64> id;
  std::optional<QString> title;
  std::optional<QString> file;
  std::optional<qint64> size;
  std::optional<QString> status;
  std::optional<QString> type;
  TARVO_WIRE_VALUE(UserPhotoApiDto, "", (id, "id", wire::truncated), (title, "title"),
                   (file, "file"), (size, "size", wire::truncated), (status, "status"),
                   (type, "type"))
};

// The user's id: a number that must be there, a fraction cut off.
qint64 readUserId(JsonFields& f, const char* key);
// The write side of the id in the user's table. It takes a plain number, as a user without an id
// cannot be read.
Json writeUserId(qint64 id);

struct UserApiDto {
  // The 0 is only the value of an object not yet read; readUserId demands a number in the JSON and
  // does not fall back to it.
  qint64 id = 0;
  std::optional<QString> lastLogin;
  std::optional<bool> isActive;
  std::optional<QString> dateJoined;
  std::optional<QString> firstName;
  std::optional<QString> lastName;
  std::optional<QString> email;
  std::optional<QString> phone;
  std::optional<QString> position;
  // The text id that senders, members and meeting users also carry; it is the field to match a
  // directory user with them, as the numeric id does not occur in those types.
  std::optional<QString> ssoId;
  std::optional<QString> language;
  std::optional<bool> archived;
  // Here "photo" is kept as an object with its file and size, where senders reduce the same key to
  // one address. It uses the lenientObject rule, unlike the strict nested objects elsewhere.
  std::optional<UserPhotoApiDto> photo;
  std::optional<QString> aboutMe;
  std::optional<QString> linkedinUrl;
  std::optional<QString> birthDate;
  std::optional<Json> settings;
  TARVO_WIRE_VALUE(UserApiDto, "user", (id, "id", wire::custom(&readUserId, &writeUserId)),
                   (lastLogin, "last_login"), (isActive, "is_active"), (dateJoined, "date_joined"),
                   (firstName, "first_name"), (lastName, "last_name"), (email, "email"),
                   (phone, "phone"), (position, "position"), (ssoId, "sso_id"),
                   (language, "language"), (archived, "archived"),
                   (photo, "photo", chatjson::lenientObject<UserPhotoApiDto>),
                   (aboutMe, "about_me"), (linkedinUrl, "linkedin_url"), (birthDate, "birth_date"),
                   (settings, "settings", chatjson::rawObject))
  UserEntity toEntity() const;
};

// Based on NumberedPage, not CursorPage, and given a plain list type in the place where the other
// pages name lenientPage, so it does not ask for unreadable items to be skipped.
struct UsersPageApiDto : wire::NumberedPage<UserApiDto, QList<UserApiDto>> {
  TARVO_WIRE_PAGE(UsersPageApiDto, "users page")
  UsersPageEntity toEntity() const;
};
