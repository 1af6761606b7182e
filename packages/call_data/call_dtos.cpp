/*
 * Converts call answers, once read from JSON, into the entities of the call model. A missing value
 * becomes an empty text, zero, false, an empty list or an empty optional, so a gap in an answer
 * does not stop its conversion. Larger objects convert by calling the conversion of the objects
 * nested in them, and the date texts go through one shared parser. A session has its own reading
 * step, because the key in its JSON has to be erased once it was read.
 */
#include "call_data/call_dtos.h"

#include "common/secret_wipe.h"
#include "realtime/realtime_event_decoding.h"

#include <QScopeGuard>
#include <QUrl>
#include <QUrlQuery>

TARVO_WIRE_IO(CallUserApiDto)
TARVO_WIRE_IO(CallParticipantApiDto)
TARVO_WIRE_IO(CallMeetingApiDto)
TARVO_WIRE_IO(CallApiDto)
TARVO_WIRE_IO(CallLiveKitApiDto)
TARVO_WIRE_IO(CallSessionApiDto)
TARVO_WIRE_IO(CallsPageApiDto)
TARVO_WIRE_IO(CallInviteApiDto)
TARVO_WIRE_IO(LobbyGuestApiDto)
TARVO_WIRE_IO(MeetingLobbyApiDto)

std::optional<QDateTime> parseCallDateTime(const std::optional<QString>& text) {
  // An absent text is handled as the empty one, which parses as nothing.
  QString t = text.value_or(QString()).trimmed();
  // The service sometimes writes a blank where ISO 8601 has the letter T.
  if (t.size() > 10 && t[10] == ' ') t[10] = 'T';
  if (auto parsed = realtime_events::parseLocalDateTime(t)) return parsed;
  // Reached only when the text is no full date-time. "2026-03-05" gives the start of that day in
  // local time.
  const QDate date = QDate::fromString(t, Qt::ISODate);
  if (date.isValid()) return date.startOfDay();
  return std::nullopt;
}

// ---- user ----

CallUserEntity CallUserApiDto::toEntity() const {
  return CallUserEntity{ssoId.value_or(QString()), firstName.value_or(QString()),
                        lastName.value_or(QString()), displayName.value_or(QString()), photoUrl};
}

// ---- call ----

CallEntity CallApiDto::toEntity() const {
  CallEntity e;
  e.id = id;
  e.conversationId = conversationId.value_or(QString());
  // A text that names no known value, such as the status "exploded", leaves the field empty and
  // the rest of the call usable.
  e.mode = fromValue<CallMode>(mode);
  e.status = fromValue<CallStatus>(status);
  if (startedBy) e.startedBy = startedBy->toEntity();
  e.startedWithVideo = startedWithVideo.value_or(false);
  // The service's own number, not counted from the rows below, so it can differ from the length of
  // `participants`.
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

CallSessionApiDto CallSessionApiDto::takeFrom(Json& answer) {
  // Runs when the function is left, after the result is built or while an exception passes. The
  // answer may have any shape then, so each level is checked before it is entered.
  const auto wipe = qScopeGuard([&answer] {
    if (!answer.is_object()) return;
    const auto livekit = answer.find("livekit");
    if (livekit == answer.end() || !livekit->is_object()) return;
    const auto key = livekit->find("e2ee_key");
    if (key == livekit->end() || !key->is_string()) return;
    // A reference, not a copy: the bytes overwritten are those the JSON itself holds.
    auto& text = key->get_ref<std::string&>();
    wipeSecret(text.data(), text.size());
  });
  return fromJson(answer);
}

CallSessionEntity CallSessionApiDto::toEntity() const {
  return CallSessionEntity{callDto.toEntity(),
                           CallLiveKitEntity{livekit.url, livekit.token, livekit.e2eeKey}};
}

// ---- page ----

CallsPageEntity CallsPageApiDto::toEntity() const {
  CallsPageEntity page;
  QList<CallEntity> calls;
  for (const auto& c : results.value_or(QList<CallApiDto>())) calls << c.toEntity();
  page.calls = calls;
  if (next) {
    // The address may be relative: "/api/calls/?cursor=a%20b" gives the cursor "a b".
    const QUrl address(*next, QUrl::TolerantMode);
    const QString cursor = address.isValid() ? QUrlQuery(address).queryItemValue(
                                                   QStringLiteral("cursor"), QUrl::FullyDecoded)
                                             : QString();
    // An empty cursor counts as none, so it reads as the end of the list like a missing address.
    if (!cursor.isEmpty()) page.nextCursor = cursor;
  }
  return page;
}

// ---- invite ----

CallInviteEntity CallInviteApiDto::toEntity() const {
  return CallInviteEntity{callDto.toEntity(), busy.value_or(QStringList())};
}

// ---- lobby ----

LobbyGuestEntity LobbyGuestApiDto::toEntity() const {
  return LobbyGuestEntity{id, name.value_or(QString()), parseCallDateTime(knockedAt)};
}

QList<LobbyGuestEntity> MeetingLobbyApiDto::toEntity() const {
  QList<LobbyGuestEntity> out;
  for (const auto& g : waiting.value_or(QList<LobbyGuestApiDto>())) out << g.toEntity();
  return out;
}
