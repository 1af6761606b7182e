/*
 * Turns the JSON body of a realtime event into typed records, one decoder per kind of event. Most
 * decoders first go through `dataOf`, which matches the event name and gives the data object; the
 * two message decoders check the name themselves and then search the body for an object shaped
 * like a message. Required keys are tested before any value is read, so the later dereferences and
 * `[]` reads rely on those tests and must stay behind them. No state is kept between calls, and
 * the records hold copies, while the pointers used on the way point into the caller's body.
 */
#include "realtime/realtime_event_decoding.h"

#include "common/logger.h"

#include <QTimeZone>

namespace realtime_events {

namespace {

// Gives a pointer into `object`, not a copy, so it is good only while that object lives unchanged.
// A value that is not an object counts as one without the key, which lets callers look up keys in
// unchecked input.
const Json* find(const Json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// An absent key and an explicit null are the same here; `find` alone tells them apart.
bool hasNonNull(const Json& object, const char* key) {
  const Json* v = find(object, key);
  return v && !v->is_null();
}

// Wording for the log lines: they name the kind of a wrong value and leave out its content.
const char* typeName(const Json& value) {
  if (value.is_array()) return "an array";
  if (value.is_object()) return "an object";
  if (value.is_string()) return "a string";
  if (value.is_boolean()) return "a boolean";
  if (value.is_number()) return "a number";
  return "null";
}

// `seq` only has to be present and may be null, while the two identifiers must hold a value.
bool looksLikeMessage(const Json& map) {
  return map.is_object() && hasNonNull(map, "id") && hasNonNull(map, "conversation_id") &&
         map.contains("seq");
}

// The body itself is tried first, then its wrappers in the order listed. A wrapper that fails the
// test does not end the search: with "message" holding only an id and "data" holding id,
// conversation_id and seq, the object under "data" is taken.
std::optional<MessageSource> messageByRule(const Json& body) {
  if (looksLikeMessage(body)) return MessageSource{body};
  for (const char* key : {"message", "data", "payload"}) {
    const Json* candidate = find(body, key);
    if (candidate && looksLikeMessage(*candidate)) return MessageSource{*candidate};
  }
  return std::nullopt;
}

// The first of the keys whose text, trimmed, is not empty; taken trimmed.
QString firstNonBlank(const Json& object, std::initializer_list<const char*> keys) {
  // The order of `keys` is the order of preference. For display_name "  " and first_name " Ann "
  // the result is "Ann"; when every key is missing or blank, it is an empty text.
  for (const char* key : keys) {
    auto text = JsonFields(object).optTextForm(key);
    if (text && !text->trimmed().isEmpty()) return text->trimmed();
  }
  return {};
}

}  // namespace

// No trimming here, so a single space passes. Once this holds for a key, `optTextForm` for the
// same key has a value, which is why the decoders dereference it without another test.
bool isNonEmptyText(const Json& object, const char* key) {
  auto text = JsonFields(object).optTextForm(key);
  return text && !text->isEmpty();
}

// A number written as text, such as "7", does not count. Json's `[]` on a const object requires
// the key to exist, so this test also guards the reads that follow it.
bool isNumber(const Json& object, const char* key) {
  const Json* v = find(object, key);
  return v && v->is_number();
}

qint64 asInteger(const Json& value) {
  if (value.is_number_integer()) return value.get<qint64>();
  if (value.is_number_unsigned()) return qint64(value.get<quint64>());
  if (value.is_number_float()) {
    const double d = value.get<double>();
    // Only NaN differs from itself; it becomes 0.
    if (!(d == d)) return 0;
    // Converting a double outside the range of qint64 is undefined in C++, so large values are
    // clamped before the cast. The bounds sit slightly inside the real limits of about 9.22e18, so
    // 9.21e18 already gives the maximum.
    if (d >= 9.2e18) return std::numeric_limits<qint64>::max();
    if (d <= -9.2e18) return std::numeric_limits<qint64>::min();
    return qint64(d);  // truncation toward zero
  }
  return 0;
}

bool isBoolean(const Json& object, const char* key) {
  const Json* v = find(object, key);
  return v && v->is_boolean();
}

// The result points into `body` and must not outlive it. A non-null result also proves that
// "event" exists and is a text, which `messagePinned` and `typingEvent` rely on when they read
// `body["event"]` again.
const Json* dataOf(const Json& body, std::initializer_list<const char*> names) {
  const Json* event = find(body, "event");
  if (!event || !event->is_string()) return nullptr;
  const std::string& name = event->get_ref<const std::string&>();
  bool accepted = false;
  for (const char* n : names) accepted = accepted || name == n;
  if (!accepted) return nullptr;
  const Json* data = find(body, "data");
  return data && data->is_object() ? data : nullptr;
}

std::optional<MessageSource> realtimeMessage(const Json& body) {
  const Json* event = find(body, "event");
  // A null "event" is treated like a missing one; any other value than "message.new", a number
  // included, turns the body away.
  if (event && !event->is_null() &&
      !(event->is_string() && event->get<std::string>() == "message.new"))
    return std::nullopt;
  return messageByRule(body);
}

// Unlike `realtimeMessage`, this needs the name: a body without "event" is taken as a new message,
// not as an edit.
std::optional<MessageSource> editedMessage(const Json& body) {
  const Json* event = find(body, "event");
  if (!event || !event->is_string() || event->get<std::string>() != "message.edited")
    return std::nullopt;
  return messageByRule(body);
}

// Only the message identifier is required; a missing conversation leaves that field empty, so
// callers must allow for it.
std::optional<DeletedMessage> deletedMessage(const Json& body) {
  const Json* data = dataOf(body, {"message.deleted"});
  if (!data || !isNonEmptyText(*data, "id")) return std::nullopt;
  const JsonFields fields(*data);
  return DeletedMessage{fields.optTextForm("conversation_id").value_or(QString()),
                        *fields.optTextForm("id")};
}

std::optional<MessagePinned> messagePinned(const Json& body) {
  const Json* data = dataOf(body, {"message.pinned", "message.unpinned"});
  if (!data || !isNonEmptyText(*data, "conversation_id") || !isNonEmptyText(*data, "message_id"))
    return std::nullopt;
  const JsonFields fields(*data);
  MessagePinned result;
  result.conversationId = *fields.optTextForm("conversation_id");
  result.messageId = *fields.optTextForm("message_id");
  if (isNumber(*data, "seq")) result.seq = asInteger((*data)["seq"]);
  // An unpin leaves `pinSource` unset, and that is how the two events differ in the record. An
  // explicit `"pinned": false` is not null, so it is passed on as false and not replaced by true.
  if (body["event"] == "message.pinned") {
    const Json* pinned = find(*data, "pinned");
    result.pinSource = pinned && !pinned->is_null() ? *pinned : Json(true);
  }
  return result;
}

std::optional<PollChanged> pollChanged(const Json& body) {
  const Json* data = dataOf(body, {"message.poll"});
  if (!data) return std::nullopt;
  const JsonFields fields(*data);
  auto conversationId = fields.optTextForm("conversation_id");
  auto messageId = fields.optTextForm("message_id");
  const Json* poll = find(*data, "poll");
  // Identifiers need only have a text form here; empty ones pass, unlike in the decoders that use
  // `isNonEmptyText`.
  if (!conversationId || !messageId || !poll || !poll->is_object()) return std::nullopt;
  // The flag records that the key "my_votes" is there, whatever its value, so an empty list or a
  // null still sets it.
  return PollChanged{*conversationId, *messageId, *poll, poll->contains("my_votes")};
}

std::optional<ReactionChanged> reactionChanged(const Json& body) {
  const Json* data = dataOf(body, {"reaction.changed"});
  if (!data) return std::nullopt;
  const JsonFields fields(*data);
  auto conversationId = fields.optTextForm("conversation_id");
  auto messageId = fields.optTextForm("message_id");
  const Json* user = find(*data, "user");
  // The "user" object must be present, but its fields may be missing: the user's id and name are
  // then empty and the reaction still counts.
  if (!conversationId || !messageId || !isNonEmptyText(*data, "emoji") ||
      !isNumber(*data, "count") || !isBoolean(*data, "added") || !user || !user->is_object())
    return std::nullopt;
  ReactionChanged result;
  result.conversationId = *conversationId;
  result.messageId = *messageId;
  result.emoji = *fields.optTextForm("emoji");
  result.count = asInteger((*data)["count"]);
  result.added = (*data)["added"].get<bool>();
  result.userId = JsonFields(*user).optTextForm("sso_id").value_or(QString());
  result.userName = firstNonBlank(*user, {"display_name", "first_name", "email"});
  return result;
}

std::optional<UpdatedAttachment> updatedAttachment(const Json& body) {
  const Json* data = dataOf(body, {"attachment.updated"});
  if (!data || !isNonEmptyText(*data, "message_id") || !isNonEmptyText(*data, "attachment_id"))
    return std::nullopt;
  const JsonFields fields(*data);
  // The body is const, so the identifier is set on a copy. An "id" already in the data is
  // overwritten by the text of "attachment_id", and the other keys stay as received.
  Json attachment = *data;
  attachment["id"] = toStd(*fields.optTextForm("attachment_id"));
  return UpdatedAttachment{*fields.optTextForm("message_id"), std::move(attachment)};
}

std::optional<TypingEvent> typingEvent(const Json& body) {
  const Json* data = dataOf(body, {"typing.started", "typing.stopped"});
  if (!data) return std::nullopt;
  TypingEvent result;
  const Json* user = find(*data, "user");
  if (user && user->is_object()) {
    // All four fields are checked before any is used, so one mistyped field rejects the whole
    // event even if another would give a name. Missing and null fields are fine.
    for (const char* key : {"first_name", "display_name", "email", "sso_id"}) {
      const Json* v = find(*user, key);
      if (v && !v->is_null() && !v->is_string()) {
        consoleLog(
            QStringLiteral("realtime typing parse failed: \"%1\" of the user is %2, not a string")
                .arg(QLatin1String(key), QLatin1String(typeName(*v))));
        return std::nullopt;
      }
    }
    result.user = *user;
    // First name before display name, the reverse of the order in `reactionChanged`. With no
    // "user" object the event is still returned, with these fields empty.
    result.name = firstNonBlank(*user, {"first_name", "display_name", "email"});
    result.userId = JsonFields(*user).optTextForm("sso_id").value_or(QString());
  }
  result.conversationId = JsonFields(*data).optTextForm("conversation_id").value_or(QString());
  result.isTyping = body["event"] == "typing.started";
  return result;
}

std::optional<MemberRead> memberRead(const Json& body) {
  const Json* data = dataOf(body, {"member.read"});
  if (!data) return std::nullopt;
  const JsonFields fields(*data);
  auto conversationId = fields.optTextForm("conversation_id");
  auto ssoId = fields.optTextForm("sso_id");
  // The sequence must be a JSON number; the text fallback that `agentDelta` has does not apply
  // here.
  if (!conversationId || !ssoId || !isNumber(*data, "last_read_seq")) return std::nullopt;
  return MemberRead{*conversationId, *ssoId, asInteger((*data)["last_read_seq"])};
}

std::optional<AgentDelta> agentDelta(const Json& body) {
  const Json* data = dataOf(body, {"agent.delta"});
  if (!data || !isNonEmptyText(*data, "run_id")) return std::nullopt;
  const JsonFields fields(*data);
  AgentDelta result;
  result.runId = *fields.optTextForm("run_id");
  result.conversationId = fields.optTextForm("conversation_id").value_or(QString());
  if (isNumber(*data, "seq")) {
    result.seq = asInteger((*data)["seq"]);
  } else {
    // A sequence sent as text is read in base 10: "42" gives 42, while "4x", an empty text or a
    // missing key gives 0. So 0 can also mean that no usable sequence came.
    bool ok = false;
    const qint64 parsed = fields.optTextForm("seq").value_or(QString()).toLongLong(&ok, 10);
    result.seq = ok ? parsed : 0;
  }
  const Json* events = find(*data, "events");
  if (events && !events->is_null()) {
    if (!events->is_array()) {
      consoleLog(QStringLiteral("realtime agent delta parse failed: events is %1, not a list")
                     .arg(QLatin1String(typeName(*events))));
      return std::nullopt;
    }
    // Elements that are not objects are dropped and the rest keep their order, so the list may be
    // shorter than the one received. A missing or null "events" gives an empty list.
    for (const Json& e : *events)
      if (e.is_object()) result.events << e;
  }
  return result;
}

std::optional<UserStatus> userStatus(const Json& body) {
  const Json* data = dataOf(body, {"user.status"});
  if (!data || !isNonEmptyText(*data, "sso_id")) return std::nullopt;
  // A status that is missing, null or not an object still gives a record, with `status` unset;
  // only the identifier decides whether the event is accepted.
  UserStatus result{*JsonFields(*data).optTextForm("sso_id"), std::nullopt};
  const Json* status = find(*data, "status");
  if (status && status->is_object()) result.status = *status;
  return result;
}

std::optional<PresenceInCall> presenceInCall(const Json& body) {
  const Json* data = dataOf(body, {"presence.in_call"});
  if (!data) return std::nullopt;
  const JsonFields fields(*data);
  auto id = fields.optTextForm("sso_id");
  // The fallback is for an "sso_id" without a text form. An empty "sso_id" is not replaced by
  // "user_id"; the event is turned away below.
  if (!id) id = fields.optTextForm("user_id");
  if (!id || id->isEmpty() || !isBoolean(*data, "in_call")) return std::nullopt;
  PresenceInCall result{*id, (*data)["in_call"].get<bool>(), std::nullopt};
  if (isNumber(*data, "version")) result.version = asInteger((*data)["version"]);
  return result;
}

std::optional<PresenceChanged> presenceChanged(const Json& body) {
  const Json* data = dataOf(body, {"presence.changed"});
  if (!data || !isNonEmptyText(*data, "sso_id") || !isBoolean(*data, "online") ||
      !isNumber(*data, "version"))
    return std::nullopt;
  PresenceChanged result;
  result.ssoId = *JsonFields(*data).optTextForm("sso_id");
  result.online = (*data)["online"].get<bool>();
  const Json* level = find(*data, "level");
  const QString levelText =
      level && level->is_string() ? fromStd(level->get<std::string>()) : QString();
  // One of the three known levels is taken as it is, even if it disagrees with `online`. Anything
  // else is derived from the flag: level "away" with online true gives "active".
  if (levelText == QLatin1String("active") || levelText == QLatin1String("idle") ||
      levelText == QLatin1String("offline"))
    result.level = levelText;
  else
    result.level = result.online ? QStringLiteral("active") : QStringLiteral("offline");
  if (isBoolean(*data, "in_call")) result.inCall = (*data)["in_call"].get<bool>();
  const Json* lastSeen = find(*data, "last_seen_at");
  // Set by the key's presence alone, so a null or unreadable time (`hasLastSeen` true,
  // `lastSeenAt` unset) can be told from an event that says nothing about it.
  result.hasLastSeen = lastSeen != nullptr;
  if (lastSeen && lastSeen->is_string())
    result.lastSeenAt = parseLocalDateTime(fromStd(lastSeen->get<std::string>()));
  result.version = asInteger((*data)["version"]);
  return result;
}

// An "unread.changed" body can satisfy both this and `unreadChanged`; this one also needs a
// numeric "message_seq" and does not accept "read.moved".
std::optional<IncomingMessage> incomingMessage(const Json& body) {
  const Json* data = dataOf(body, {"unread.changed"});
  if (!data || !isNonEmptyText(*data, "conversation_id") || !isNumber(*data, "message_seq"))
    return std::nullopt;
  return IncomingMessage{*JsonFields(*data).optTextForm("conversation_id"),
                         asInteger((*data)["message_seq"])};
}

std::optional<QString> unreadChanged(const Json& body) {
  const Json* data = dataOf(body, {"unread.changed", "read.moved"});
  if (!data || !isNonEmptyText(*data, "conversation_id")) return std::nullopt;
  return JsonFields(*data).optTextForm("conversation_id");
}

std::optional<QList<ReadAllItem>> readAll(const Json& body) {
  const Json* data = dataOf(body, {"read.all"});
  if (!data) return std::nullopt;
  const Json* conversations = find(*data, "conversations");
  if (!conversations || !conversations->is_array()) return std::nullopt;
  QList<ReadAllItem> items;
  // A bad entry is skipped without rejecting the others. An empty list is therefore a valid
  // result, distinct from nothing, which means the event or its "conversations" array did not fit.
  for (const Json& e : *conversations) {
    if (!e.is_object() || !hasNonNull(e, "conversation_id") || !isNumber(e, "last_read_seq"))
      continue;
    items << ReadAllItem{*JsonFields(e).optTextForm("conversation_id"),
                         asInteger(e["last_read_seq"])};
  }
  return items;
}

std::optional<Json> addedConversation(const Json& body) {
  const Json* data = dataOf(body, {"conversation.added"});
  if (!data) return std::nullopt;
  return *data;
}

std::optional<QDateTime> parseLocalDateTime(const QString& text) {
  // Qt reads a text without an offset as local time; one with "Z" or an offset is converted below,
  // so "T10:00:00Z" becomes 12:00 on a machine two hours ahead of UTC.
  QDateTime parsed = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
  if (!parsed.isValid()) return std::nullopt;
  return parsed.toLocalTime();
}

}  // namespace realtime_events
