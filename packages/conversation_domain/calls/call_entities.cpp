/*
 * Turns the server's JSON about calls into entities, and call states into their wire words and
 * back. The two event parsers check the event's name and shape, then hand the call inside to
 * `callFromJson`, which reads its people through `callUserFromJson` and its states through the
 * tables. A call that breaks a strict rule comes back as no value, not as an exception. Paging is
 * separate: `cursorOfNext` takes the cursor out of a next-page address. Nothing here keeps state
 * between calls.
 */
#include "conversation_domain/calls/call_entities.h"

#include "common/parser.h"

#include <QUrl>
#include <QUrlQuery>

namespace {
// One table serves both directions, so a new status needs a single row. A status without a row is
// written as an empty string, and an unknown word is read as no value.
constexpr std::pair<const char*, CallStatus> kCallStatuses[] = {
    {"ringing", CallStatus::ringing},   {"active", CallStatus::active},
    {"ended", CallStatus::ended},       {"declined", CallStatus::declined},
    {"missed", CallStatus::missed},     {"canceled", CallStatus::canceled},
};
constexpr std::pair<const char*, CallParticipantState> kParticipantStates[] = {
    {"ringing", CallParticipantState::ringing}, {"joined", CallParticipantState::joined},
    {"left", CallParticipantState::left},       {"declined", CallParticipantState::declined},
    {"busy", CallParticipantState::busy},
};

template <class E, std::size_t N>
QString textOf(E value, const std::pair<const char*, E> (&table)[N]) {
  for (const auto& [wire, v] : table)
    if (v == value) return QString::fromLatin1(wire);
  return {};
}
template <class E, std::size_t N>
std::optional<E> valueOf(const std::optional<QString>& text,
                         const std::pair<const char*, E> (&table)[N]) {
  if (!text) return std::nullopt;
  for (const auto& [wire, v] : table)
    if (*text == QLatin1String(wire)) return v;
  return std::nullopt;
}

// The photo may be an address or an object holding one; anything else is no picture.
std::optional<QString> photoOf(const Json& object) {
  if (!object.contains("photo")) return std::nullopt;
  const Json& photo = object["photo"];
  const Json* text = &photo;
  if (photo.is_object()) {
    if (!photo.contains("url")) return std::nullopt;
    text = &photo["url"];
  }
  if (!text->is_string() || text->get<std::string>().empty()) return std::nullopt;
  return fromStd(text->get<std::string>());
}
}  // namespace

QString enumText(CallStatus status) { return textOf(status, kCallStatuses); }
std::optional<CallStatus> callStatusFromValue(const std::optional<QString>& text) {
  return valueOf(text, kCallStatuses);
}
QString enumText(CallParticipantState state) { return textOf(state, kParticipantStates); }
std::optional<CallParticipantState> callParticipantStateFromValue(
    const std::optional<QString>& text) {
  return valueOf(text, kParticipantStates);
}

// Trimming covers a missing half: an empty first name and "Kay" give "Kay", not " Kay". With no
// names at all the result is empty.
QString CallUserEntity::name() const {
  if (!displayName.isEmpty()) return displayName;
  return (firstName + QLatin1Char(' ') + lastName).trimmed();
}

std::optional<CallParticipantEntity> CallEntity::participant(const QString& ssoId) const {
  for (const auto& p : participants)
    if (p.user.ssoId == ssoId) return p;
  return std::nullopt;
}

// Missing texts become empty strings, but a field of the wrong type throws. `callFromJson` relies
// on that to reject the call that holds such a user.
std::optional<CallUserEntity> callUserFromJson(const Json& object) {
  if (!object.is_object()) return std::nullopt;
  JsonFields f(object, QStringLiteral("call user"), JsonFields::OnError::Throw);
  CallUserEntity user;
  user.ssoId = f.optString("sso_id").value_or(QString());
  user.firstName = f.optString("first_name").value_or(QString());
  user.lastName = f.optString("last_name").value_or(QString());
  user.displayName = f.optString("display_name").value_or(QString());
  user.photoUrl = photoOf(object);
  return user;
}

std::optional<CallEntity> callFromJson(const Json& object) {
  if (!object.is_object()) return std::nullopt;
  // The read is all or nothing: a missing id or one wrongly typed field anywhere below, in a
  // participant or the meeting too, discards the whole call.
  try {
    JsonFields f(object, QStringLiteral("call"), JsonFields::OnError::Throw);
    CallEntity call;
    call.id = f.string("id");
    call.conversationId = f.optString("conversation_id").value_or(QString());
    call.mode = f.optString("mode").value_or(QString());
    // An unknown status leaves the field empty and keeps the call.
    call.status = callStatusFromValue(f.optString("status"));
    if (auto by = f.optObject("started_by")) call.startedBy = callUserFromJson(*by);
    call.startedWithVideo = f.optBoolean("started_with_video").value_or(false);
    call.participantCount = f.optTruncatedInteger("participant_count").value_or(0);
    call.createdAt = toLocalDateTime(f.optString("created_at"));
    call.answeredAt = toLocalDateTime(f.optString("answered_at"));
    call.endedAt = toLocalDateTime(f.optString("ended_at"));
    if (const Json* list = f.optArray("participants")) {
      for (const Json& item : *list) {
        if (!item.is_object()) throw JsonTypeError("a participant is not an object");
        JsonFields p(item, QStringLiteral("participant"), JsonFields::OnError::Throw);
        auto userObject = p.optObject("user");
        // A participant without a user is skipped, whereas one that is not an object has already
        // rejected the call.
        if (!userObject) continue;
        auto user = callUserFromJson(*userObject);
        if (!user) continue;
        CallParticipantEntity participant;
        participant.user = *user;
        // Unlike the call's own status, a missing or unknown state gets a default here: it counts
        // as ringing.
        participant.state = callParticipantStateFromValue(p.optString("state"))
                                .value_or(CallParticipantState::ringing);
        participant.joinedAt = toLocalDateTime(p.optString("joined_at"));
        participant.leftAt = toLocalDateTime(p.optString("left_at"));
        call.participants.append(participant);
      }
    }
    if (auto meeting = f.optObject("meeting")) {
      JsonFields m(*meeting, QStringLiteral("meeting"), JsonFields::OnError::Throw);
      call.meetingId = m.string("id");
    }
    call.myState = callParticipantStateFromValue(f.optString("my_state"));
    call.mySeconds = f.optTruncatedInteger("my_seconds").value_or(0);
    return call;
  } catch (const JsonTypeError&) {
    return std::nullopt;
  }
}

// Gives the decoded cursor from the query of the next page's address: "?cursor=a%3D%3D&limit=20"
// yields "a==". A null or empty address, or one without a cursor, yields nothing, which is the
// same answer as having no further page.
std::optional<QString> cursorOfNext(const std::optional<QString>& next) {
  if (!next || next->isEmpty()) return std::nullopt;
  const QUrl url(*next, QUrl::TolerantMode);
  if (!url.isValid()) return std::nullopt;
  const QString cursor = QUrlQuery(url).queryItemValue(QStringLiteral("cursor"), QUrl::FullyDecoded);
  if (cursor.isEmpty()) return std::nullopt;
  return cursor;
}

std::optional<CallRingingEntity> parseCallRinging(const Json& event) {
  if (!event.is_object() || event.value("event", Json()) != "call.ringing") return std::nullopt;
  // `value` returns a copy, and `conversation` below refers into it, so `data` has to live until
  // the function ends.
  const Json data = event.value("data", Json());
  if (!data.is_object() || !data.contains("call") || !data["call"].is_object() ||
      !data.contains("conversation") || !data["conversation"].is_object())
    return std::nullopt;
  auto call = callFromJson(data["call"]);
  if (!call) return std::nullopt;
  const Json& conversation = data["conversation"];
  CallRingingEntity ringing;
  ringing.call = *call;
  // The conversation is read leniently, unlike the call: an id that can't be read is replaced by
  // the call's own conversation id, and a missing name becomes empty.
  JsonFields c(conversation, QStringLiteral("conversation"));
  ringing.conversationId = c.lenientString("id").value_or(call->conversationId);
  ringing.conversationKind = conversationKindFromValue(c.lenientString("kind"));
  ringing.conversationName = c.lenientString("name").value_or(QString());
  if (data.contains("caller")) ringing.caller = callUserFromJson(data["caller"]);
  return ringing;
}

std::optional<CallEntity> parseCallUpdated(const Json& event) {
  if (!event.is_object() || event.value("event", Json()) != "call.updated") return std::nullopt;
  const Json data = event.value("data", Json());
  if (!data.is_object() || !data.contains("call")) return std::nullopt;
  // No check that the call is an object is needed before this, since `callFromJson` returns
  // nothing for any other type.
  return callFromJson(data["call"]);
}
