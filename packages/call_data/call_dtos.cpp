#include "call_data/call_dtos.h"

#include "realtime/realtime_event_decoding.h"

#include <QUrl>
#include <QUrlQuery>

namespace {
constexpr auto kThrow = JsonFields::OnError::Throw;

Json optText(const std::optional<QString>& v) { return v ? Json(toStd(*v)) : Json(nullptr); }
Json optFlag(const std::optional<bool>& v) { return v ? Json(*v) : Json(nullptr); }
Json optInt(const std::optional<qint64>& v) { return v ? Json(*v) : Json(nullptr); }
Json optTexts(const std::optional<QStringList>& v) {
  if (!v) return nullptr;
  Json out = Json::array();
  for (const auto& s : *v) out.push_back(toStd(s));
  return out;
}
template <class T>
Json optList(const std::optional<QList<T>>& v) {
  if (!v) return nullptr;
  Json out = Json::array();
  for (const auto& item : *v) out.push_back(item.toJson());
  return out;
}
template <class T>
Json optDto(const std::optional<T>& v) {
  return v ? v->toJson() : Json(nullptr);
}

// A picture address: a text, or an object's "url"; used only when it is a non-empty text.
std::optional<QString> photoUrlFromJson(const Json& value) {
  const Json* candidate = &value;
  if (value.is_object()) {
    const auto it = value.find("url");
    if (it == value.end()) return std::nullopt;
    candidate = &*it;
  }
  if (!candidate->is_string()) return std::nullopt;
  QString url = fromStd(candidate->get<std::string>());
  if (url.isEmpty()) return std::nullopt;
  return url;
}
}  // namespace

std::optional<QDateTime> parseCallDateTime(const std::optional<QString>& text) {
  QString t = text.value_or(QString()).trimmed();
  // The service sometimes writes a blank where ISO 8601 has the letter T.
  if (t.size() > 10 && t[10] == ' ') t[10] = 'T';
  if (auto parsed = realtime_events::parseLocalDateTime(t)) return parsed;
  const QDate date = QDate::fromString(t, Qt::ISODate);
  if (date.isValid()) return date.startOfDay();
  return std::nullopt;
}

// ---- user ----

CallUserApiDto CallUserApiDto::fromJson(const Json& json) {
  JsonFields f(requireJsonObject(json, "call user"), QStringLiteral("call user"), kThrow);
  CallUserApiDto d;
  d.ssoId = f.optString("sso_id");
  d.firstName = f.optString("first_name");
  d.lastName = f.optString("last_name");
  d.displayName = f.optString("display_name");
  d.photoUrl = photoUrlFromJson(f.value("photo"));
  return d;
}

Json CallUserApiDto::toJson() const {
  return Json{{"sso_id", optText(ssoId)},
              {"first_name", optText(firstName)},
              {"last_name", optText(lastName)},
              {"display_name", optText(displayName)},
              {"photo", optText(photoUrl)}};
}

CallUserEntity CallUserApiDto::toEntity() const {
  return CallUserEntity{ssoId.value_or(QString()), firstName.value_or(QString()),
                        lastName.value_or(QString()), displayName.value_or(QString()), photoUrl};
}

// ---- participant, meeting ----

CallParticipantApiDto CallParticipantApiDto::fromJson(const Json& json) {
  JsonFields f(requireJsonObject(json, "call participant"), QStringLiteral("call participant"),
               kThrow);
  CallParticipantApiDto d;
  if (auto user = f.optObject("user")) d.user = CallUserApiDto::fromJson(*user);
  d.state = f.optString("state");
  d.joinedAt = f.optString("joined_at");
  d.leftAt = f.optString("left_at");
  return d;
}

Json CallParticipantApiDto::toJson() const {
  return Json{{"user", optDto(user)},
              {"state", optText(state)},
              {"joined_at", optText(joinedAt)},
              {"left_at", optText(leftAt)}};
}

CallMeetingApiDto CallMeetingApiDto::fromJson(const Json& json) {
  JsonFields f(requireJsonObject(json, "call meeting"), QStringLiteral("call meeting"), kThrow);
  return CallMeetingApiDto{f.string("id")};
}

Json CallMeetingApiDto::toJson() const { return Json{{"id", toStd(id)}}; }

// ---- call ----

CallApiDto CallApiDto::fromJson(const Json& json) {
  JsonFields f(requireJsonObject(json, "call"), QStringLiteral("call"), kThrow);
  CallApiDto d;
  d.id = f.string("id");
  d.conversationId = f.optString("conversation_id");
  d.mode = f.optString("mode");
  d.status = f.optString("status");
  if (auto user = f.optObject("started_by")) d.startedBy = CallUserApiDto::fromJson(*user);
  d.startedWithVideo = f.optBoolean("started_with_video");
  d.participantCount = f.optTruncatedInteger("participant_count");
  d.createdAt = f.optString("created_at");
  d.answeredAt = f.optString("answered_at");
  d.endedAt = f.optString("ended_at");
  d.participants = f.optObjectList<CallParticipantApiDto>(
      "participants", [](const Json& p) { return CallParticipantApiDto::fromJson(p); });
  d.myState = f.optString("my_state");
  d.mySeconds = f.optTruncatedInteger("my_seconds");
  if (auto meeting = f.optObject("meeting")) d.meeting = CallMeetingApiDto::fromJson(*meeting);
  return d;
}

Json CallApiDto::toJson() const {
  return Json{{"id", toStd(id)},
              {"conversation_id", optText(conversationId)},
              {"mode", optText(mode)},
              {"status", optText(status)},
              {"started_by", optDto(startedBy)},
              {"started_with_video", optFlag(startedWithVideo)},
              {"participant_count", optInt(participantCount)},
              {"created_at", optText(createdAt)},
              {"answered_at", optText(answeredAt)},
              {"ended_at", optText(endedAt)},
              {"participants", optList(participants)},
              {"my_state", optText(myState)},
              {"my_seconds", optInt(mySeconds)},
              {"meeting", optDto(meeting)}};
}

CallEntity CallApiDto::toEntity() const {
  CallEntity e;
  e.id = id;
  e.conversationId = conversationId.value_or(QString());
  e.mode = fromValue<CallMode>(mode);
  e.status = fromValue<CallStatus>(status);
  if (startedBy) e.startedBy = startedBy->toEntity();
  e.startedWithVideo = startedWithVideo.value_or(false);
  e.participantCount = participantCount.value_or(0);
  e.createdAt = parseCallDateTime(createdAt);
  e.answeredAt = parseCallDateTime(answeredAt);
  e.endedAt = parseCallDateTime(endedAt);
  QList<CallParticipantEntity> people;
  for (const auto& p : participants.value_or(QList<CallParticipantApiDto>())) {
    if (!p.user) continue;  // a row without a person names nobody
    people << CallParticipantEntity{p.user->toEntity(), fromValue<CallParticipantState>(p.state),
                                    parseCallDateTime(p.joinedAt), parseCallDateTime(p.leftAt)};
  }
  e.participants = people;
  if (meeting) e.meetingId = meeting->id;
  e.myState = fromValue<CallParticipantState>(myState);
  e.mySeconds = mySeconds.value_or(0);
  return e;
}

// ---- media room, session ----

QString CallLiveKitApiDto::toString() const {
  return QStringLiteral("CallLiveKitApiDto(url: ") + redactedRoomUrl(url) + ')';
}

CallLiveKitApiDto CallLiveKitApiDto::fromJson(const Json& json) {
  JsonFields f(requireJsonObject(json, "livekit"), QStringLiteral("livekit"), kThrow);
  CallLiveKitApiDto d;
  d.url = f.string("url");
  d.token = f.string("token");
  d.e2eeKey = f.string("e2ee_key");
  return d;
}

Json CallLiveKitApiDto::toJson() const {
  return Json{{"url", toStd(url)}, {"token", toStd(token)}, {"e2ee_key", toStd(e2eeKey)}};
}

CallSessionApiDto CallSessionApiDto::fromJson(const Json& json) {
  JsonFields f(requireJsonObject(json, "call session"), QStringLiteral("call session"), kThrow);
  CallSessionApiDto d;
  d.callDto = CallApiDto::fromJson(requireJsonObject(f.value("call"), "call session.call"));
  d.livekit =
      CallLiveKitApiDto::fromJson(requireJsonObject(f.value("livekit"), "call session.livekit"));
  return d;
}

Json CallSessionApiDto::toJson() const {
  return Json{{"call", callDto.toJson()}, {"livekit", livekit.toJson()}};
}

CallSessionEntity CallSessionApiDto::toEntity() const {
  return CallSessionEntity{callDto.toEntity(),
                           CallLiveKitEntity{livekit.url, livekit.token, livekit.e2eeKey}};
}

// ---- page ----

CallsPageApiDto CallsPageApiDto::fromJson(const Json& json) {
  JsonFields f(requireJsonObject(json, "calls page"), QStringLiteral("calls page"), kThrow);
  CallsPageApiDto d;
  d.next = f.optString("next");
  d.results =
      f.optObjectList<CallApiDto>("results", [](const Json& c) { return CallApiDto::fromJson(c); });
  return d;
}

Json CallsPageApiDto::toJson() const {
  return Json{{"next", optText(next)}, {"results", optList(results)}};
}

CallsPageEntity CallsPageApiDto::toEntity() const {
  CallsPageEntity page;
  QList<CallEntity> calls;
  for (const auto& c : results.value_or(QList<CallApiDto>())) calls << c.toEntity();
  page.calls = calls;
  if (next) {
    const QUrl address(*next, QUrl::TolerantMode);
    const QString cursor = address.isValid() ? QUrlQuery(address).queryItemValue(
                                                   QStringLiteral("cursor"), QUrl::FullyDecoded)
                                             : QString();
    if (!cursor.isEmpty()) page.nextCursor = cursor;
  }
  return page;
}

// ---- invite ----

CallInviteApiDto CallInviteApiDto::fromJson(const Json& json) {
  JsonFields f(requireJsonObject(json, "call invite"), QStringLiteral("call invite"), kThrow);
  CallInviteApiDto d;
  d.callDto = CallApiDto::fromJson(requireJsonObject(f.value("call"), "call invite.call"));
  d.rung = f.optStringList("rung");
  d.busy = f.optStringList("busy");
  d.added = f.optStringList("added");
  d.convertedToGroup = f.optBoolean("converted_to_group");
  return d;
}

Json CallInviteApiDto::toJson() const {
  return Json{{"call", callDto.toJson()},
              {"rung", optTexts(rung)},
              {"busy", optTexts(busy)},
              {"added", optTexts(added)},
              {"converted_to_group", optFlag(convertedToGroup)}};
}

CallInviteEntity CallInviteApiDto::toEntity() const {
  return CallInviteEntity{callDto.toEntity(), busy.value_or(QStringList())};
}

// ---- lobby ----

LobbyGuestApiDto LobbyGuestApiDto::fromJson(const Json& json) {
  JsonFields f(requireJsonObject(json, "lobby guest"), QStringLiteral("lobby guest"), kThrow);
  LobbyGuestApiDto d;
  d.id = f.string("id");
  d.name = f.optString("name");
  d.knockedAt = f.optString("knocked_at");
  return d;
}

Json LobbyGuestApiDto::toJson() const {
  return Json{{"id", toStd(id)}, {"name", optText(name)}, {"knocked_at", optText(knockedAt)}};
}

LobbyGuestEntity LobbyGuestApiDto::toEntity() const {
  return LobbyGuestEntity{id, name.value_or(QString()), parseCallDateTime(knockedAt)};
}

MeetingLobbyApiDto MeetingLobbyApiDto::fromJson(const Json& json) {
  JsonFields f(requireJsonObject(json, "meeting lobby"), QStringLiteral("meeting lobby"), kThrow);
  MeetingLobbyApiDto d;
  d.waiting = f.optObjectList<LobbyGuestApiDto>(
      "waiting", [](const Json& g) { return LobbyGuestApiDto::fromJson(g); });
  return d;
}

Json MeetingLobbyApiDto::toJson() const { return Json{{"waiting", optList(waiting)}}; }

QList<LobbyGuestEntity> MeetingLobbyApiDto::toEntity() const {
  QList<LobbyGuestEntity> out;
  for (const auto& g : waiting.value_or(QList<LobbyGuestApiDto>())) out << g.toEntity();
  return out;
}
