#pragma once
// The chat service's call objects, each described once by its wire table (common/wire.h). Readers
// take a JSON object and throw JsonTypeError when a required key is missing or any listed key holds
// a value of another type (null reads as absent); unlisted keys are ignored and numbers are cut
// toward zero. Writers give the same keys back in order. `toEntity` converts to the call model.
#include "call_domain/entities/call_entities.h"
#include "common/json.h"
#include "common/wire.h"

namespace call_wire {
// Readers for what the table's rules do not say; each is written back as its member's type is.

// A picture address: a text, or an object's "url"; used only when it is a non-empty text, never
// an error. Written back as the text.
inline constexpr auto photo = wire::photo({.addressKey = "url"});

}  // namespace call_wire

struct CallUserApiDto {
  std::optional<QString> ssoId;
  std::optional<QString> firstName;
  std::optional<QString> lastName;
  std::optional<QString> displayName;
  std::optional<QString> photoUrl;  // a non-empty text, or an object's non-empty "url"
  TARVO_WIRE_VALUE(CallUserApiDto, "call user", (ssoId, "sso_id"), (firstName, "first_name"),
                   (lastName, "last_name"), (displayName, "display_name"),
                   (photoUrl, "photo", call_wire::photo))
  CallUserEntity toEntity() const;
};

struct CallParticipantApiDto {
  std::optional<CallUserApiDto> user;
  std::optional<QString> state;
  std::optional<QString> joinedAt;
  std::optional<QString> leftAt;
  TARVO_WIRE_VALUE(CallParticipantApiDto, "call participant", (user, "user"), (state, "state"),
                   (joinedAt, "joined_at"), (leftAt, "left_at"))
};

struct CallMeetingApiDto {
  QString id;
  TARVO_WIRE_VALUE(CallMeetingApiDto, "call meeting", (id, "id"))
};

struct CallApiDto {
  QString id;
  std::optional<QString> conversationId;
  std::optional<QString> mode;
  std::optional<QString> status;
  std::optional<CallUserApiDto> startedBy;
  std::optional<bool> startedWithVideo;
  std::optional<qint64> participantCount;
  std::optional<QString> createdAt;
  std::optional<QString> answeredAt;
  std::optional<QString> endedAt;
  std::optional<QList<CallParticipantApiDto>> participants;
  std::optional<QString> myState;
  std::optional<qint64> mySeconds;
  std::optional<CallMeetingApiDto> meeting;
  TARVO_WIRE_VALUE(CallApiDto, "call", (id, "id"), (conversationId, "conversation_id"),
                   (mode, "mode"), (status, "status"), (startedBy, "started_by"),
                   (startedWithVideo, "started_with_video"),
                   (participantCount, "participant_count", wire::truncated),
                   (createdAt, "created_at"), (answeredAt, "answered_at"), (endedAt, "ended_at"),
                   (participants, "participants"), (myState, "my_state"),
                   (mySeconds, "my_seconds", wire::truncated), (meeting, "meeting"))
  CallEntity toEntity() const;
};

// Holds the room's access token and key: its text form shows the address alone.
struct CallLiveKitApiDto {
  QString url;
  QString token;
  QString e2eeKey;
  bool operator==(const CallLiveKitApiDto&) const = default;
  QString toString() const;
  TARVO_WIRE(CallLiveKitApiDto, "livekit", (url, "url"), (token, "token"), (e2eeKey, "e2ee_key"))
};

struct CallSessionApiDto {
  CallApiDto callDto;
  CallLiveKitApiDto livekit;
  bool operator==(const CallSessionApiDto&) const = default;
  TARVO_WIRE(CallSessionApiDto, "call session", (callDto, "call"), (livekit, "livekit"))
  // Reads a start or join answer, then wipes the call's key in it, so that the transfer object
  // holds the one copy left. Throws as `fromJson` does, the key wiped all the same.
  static CallSessionApiDto takeFrom(Json& answer);
  CallSessionEntity toEntity() const;
};

struct CallsPageApiDto {
  std::optional<QString> next;
  std::optional<QList<CallApiDto>> results;
  TARVO_WIRE_VALUE(CallsPageApiDto, "calls page", (next, "next"), (results, "results"))
  CallsPageEntity toEntity() const;
};

struct CallInviteApiDto {
  CallApiDto callDto;
  std::optional<QStringList> rung;
  std::optional<QStringList> busy;
  std::optional<QStringList> added;
  std::optional<bool> convertedToGroup;
  TARVO_WIRE_VALUE(CallInviteApiDto, "call invite", (callDto, "call"), (rung, "rung"),
                   (busy, "busy"), (added, "added"), (convertedToGroup, "converted_to_group"))
  CallInviteEntity toEntity() const;
};

struct LobbyGuestApiDto {
  QString id;
  std::optional<QString> name;
  std::optional<QString> knockedAt;
  TARVO_WIRE_VALUE(LobbyGuestApiDto, "lobby guest", (id, "id"), (name, "name"),
                   (knockedAt, "knocked_at"))
  LobbyGuestEntity toEntity() const;
};

struct MeetingLobbyApiDto {
  std::optional<QList<LobbyGuestApiDto>> waiting;
  TARVO_WIRE_VALUE(MeetingLobbyApiDto, "meeting lobby", (waiting, "waiting"))
  QList<LobbyGuestEntity> toEntity() const;
};

// An ISO 8601 date-time (a date alone, a blank for the T, fractions, Z or an offset) in local
// time; none for null or a text that does not parse.
std::optional<QDateTime> parseCallDateTime(const std::optional<QString>& text);
