#pragma once
// The first step of turning a realtime event into a chat value: each function accepts only its
// own event name(s), checks the data keys it needs and gives a small record of already-checked
// fields, or nothing. Where the final value is a chat entity (a message, a conversation, an
// attachment, a pin, a poll, a member status), the record carries the JSON object that the chat
// data layer's transfer-object reader turns into that entity. Pure and synchronous; a wrong name,
// a data value that is not an object or a missing or mistyped key gives nothing, never an error.
#include "common/json.h"
#include "common/value_type.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace realtime_events {

// The conversions the rules use (texts are read with JsonFields::optTextForm).
bool isNonEmptyText(const Json& object, const char* key);
bool isNumber(const Json& object, const char* key);
qint64 asInteger(const Json& value);  // truncates a real number toward zero
bool isBoolean(const Json& object, const char* key);

// "event" equals one of the names and "data" is an object: the data object, else null.
const Json* dataOf(const Json& body, std::initializer_list<const char*> names);

// A message to be read as a message transfer object: the object, found by the message rule.
struct MessageSource {
  Json message;
  TARVO_VALUE(MessageSource, message)
};
// "message.new", or no "event" at all.
std::optional<MessageSource> realtimeMessage(const Json& body);
// "message.edited".
std::optional<MessageSource> editedMessage(const Json& body);

struct DeletedMessage {
  QString conversationId;
  QString messageId;
  TARVO_VALUE(DeletedMessage, conversationId, messageId)
};
std::optional<DeletedMessage> deletedMessage(const Json& body);

// "message.pinned" / "message.unpinned". `pinSource` is what the pin reader reads (the value of
// "pinned", true when absent or null); none for an unpin.
struct MessagePinned {
  QString conversationId;
  QString messageId;
  std::optional<Json> pinSource;
  std::optional<qint64> seq;
  TARVO_VALUE(MessagePinned, conversationId, messageId, pinSource, seq)
};
std::optional<MessagePinned> messagePinned(const Json& body);

struct PollChanged {
  QString conversationId;
  QString messageId;
  Json poll;  // the "poll" object, for the poll reader
  bool hasMyVotes = false;
  TARVO_VALUE(PollChanged, conversationId, messageId, poll, hasMyVotes)
};
std::optional<PollChanged> pollChanged(const Json& body);

struct ReactionChanged {
  QString conversationId;
  QString messageId;
  QString emoji;
  qint64 count = 0;
  bool added = false;
  QString userId;
  QString userName;
  TARVO_VALUE(ReactionChanged, conversationId, messageId, emoji, count, added, userId, userName)
};
std::optional<ReactionChanged> reactionChanged(const Json& body);

// The data object with "id" set to the attachment's identifier, for the attachment reader.
struct UpdatedAttachment {
  QString messageId;
  Json attachment;
  TARVO_VALUE(UpdatedAttachment, messageId, attachment)
};
std::optional<UpdatedAttachment> updatedAttachment(const Json& body);

struct TypingEvent {
  QString conversationId;
  QString userId;
  QString name;
  bool isTyping = false;
  std::optional<Json> user;  // the "user" object, for the member reader
  TARVO_VALUE(TypingEvent, conversationId, userId, name, isTyping, user)
};
// A "user" whose name fields are not texts is a reader failure: logged, nothing.
std::optional<TypingEvent> typingEvent(const Json& body);

struct MemberRead {
  QString conversationId;
  QString ssoId;
  qint64 lastReadSeq = 0;
  TARVO_VALUE(MemberRead, conversationId, ssoId, lastReadSeq)
};
std::optional<MemberRead> memberRead(const Json& body);

struct AgentDelta {
  QString conversationId;
  QString runId;
  qint64 seq = 0;
  QList<Json> events;
  TARVO_VALUE(AgentDelta, conversationId, runId, seq, events)
};
// An "events" value that is present but not a list: logged, nothing.
std::optional<AgentDelta> agentDelta(const Json& body);

struct UserStatus {
  QString ssoId;
  std::optional<Json> status;  // the "status" object, for the member status reader
  TARVO_VALUE(UserStatus, ssoId, status)
};
std::optional<UserStatus> userStatus(const Json& body);

struct PresenceInCall {
  QString ssoId;
  bool inCall = false;
  std::optional<qint64> version;
  TARVO_VALUE(PresenceInCall, ssoId, inCall, version)
};
std::optional<PresenceInCall> presenceInCall(const Json& body);

struct PresenceChanged {
  QString ssoId;
  bool online = false;
  QString level;  // "active", "idle" or "offline": the presence level's wire text
  std::optional<bool> inCall;
  std::optional<QDateTime> lastSeenAt;  // local time
  bool hasLastSeen = false;
  qint64 version = 0;
  TARVO_VALUE(PresenceChanged, ssoId, online, level, inCall, lastSeenAt, hasLastSeen, version)
};
std::optional<PresenceChanged> presenceChanged(const Json& body);

struct IncomingMessage {
  QString conversationId;
  qint64 messageSeq = 0;
  TARVO_VALUE(IncomingMessage, conversationId, messageSeq)
};
std::optional<IncomingMessage> incomingMessage(const Json& body);

// "unread.changed" or "read.moved": the conversation identifier.
std::optional<QString> unreadChanged(const Json& body);

struct ReadAllItem {
  QString conversationId;
  qint64 lastReadSeq = 0;
  TARVO_VALUE(ReadAllItem, conversationId, lastReadSeq)
};
std::optional<QList<ReadAllItem>> readAll(const Json& body);

// "conversation.added": the data object, for the conversation reader.
std::optional<Json> addedConversation(const Json& body);

// An ISO 8601 text as a local date-time; none when it does not parse.
std::optional<QDateTime> parseLocalDateTime(const QString& text);

}  // namespace realtime_events
