#pragma once
// The chat service's call objects. Readers take a JSON object and throw JsonTypeError when a
// required key is missing or any listed key holds a value of another type (null reads as absent);
// unlisted keys are ignored and numbers are cut toward zero. Writers give the same keys back in
// order. `toEntity` converts to the call model.
#include "call_domain/entities/call_entities.h"
#include "common/json.h"

struct CallUserApiDto {
  std::optional<QString> ssoId;
  std::optional<QString> firstName;
  std::optional<QString> lastName;
  std::optional<QString> displayName;
  std::optional<QString> photoUrl;  // a non-empty text, or an object's non-empty "url"
  TARVO_VALUE(CallUserApiDto, ssoId, firstName, lastName, displayName, photoUrl)
  static CallUserApiDto fromJson(const Json& json);
  Json toJson() const;
  CallUserEntity toEntity() const;
};

struct CallParticipantApiDto {
  std::optional<CallUserApiDto> user;
  std::optional<QString> state;
  std::optional<QString> joinedAt;
  std::optional<QString> leftAt;
  TARVO_VALUE(CallParticipantApiDto, user, state, joinedAt, leftAt)
  static CallParticipantApiDto fromJson(const Json& json);
  Json toJson() const;
};

struct CallMeetingApiDto {
  QString id;
  TARVO_VALUE(CallMeetingApiDto, id)
  static CallMeetingApiDto fromJson(const Json& json);
  Json toJson() const;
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
  TARVO_VALUE(CallApiDto, id, conversationId, mode, status, startedBy, startedWithVideo,
              participantCount, createdAt, answeredAt, endedAt, participants, myState, mySeconds,
              meeting)
  static CallApiDto fromJson(const Json& json);
  Json toJson() const;
  CallEntity toEntity() const;
};

// Holds the room's access token and key: its text form shows the address alone.
struct CallLiveKitApiDto {
  QString url;
  QString token;
  QString e2eeKey;
  bool operator==(const CallLiveKitApiDto&) const = default;
  QString toString() const;
  static CallLiveKitApiDto fromJson(const Json& json);
  Json toJson() const;
};

struct CallSessionApiDto {
  CallApiDto callDto;
  CallLiveKitApiDto livekit;
  bool operator==(const CallSessionApiDto&) const = default;
  static CallSessionApiDto fromJson(const Json& json);
  Json toJson() const;
  CallSessionEntity toEntity() const;
};

struct CallsPageApiDto {
  std::optional<QString> next;
  std::optional<QList<CallApiDto>> results;
  TARVO_VALUE(CallsPageApiDto, next, results)
  static CallsPageApiDto fromJson(const Json& json);
  Json toJson() const;
  CallsPageEntity toEntity() const;
};

struct CallInviteApiDto {
  CallApiDto callDto;
  std::optional<QStringList> rung;
  std::optional<QStringList> busy;
  std::optional<QStringList> added;
  std::optional<bool> convertedToGroup;
  TARVO_VALUE(CallInviteApiDto, callDto, rung, busy, added, convertedToGroup)
  static CallInviteApiDto fromJson(const Json& json);
  Json toJson() const;
  CallInviteEntity toEntity() const;
};

struct LobbyGuestApiDto {
  QString id;
  std::optional<QString> name;
  std::optional<QString> knockedAt;
  TARVO_VALUE(LobbyGuestApiDto, id, name, knockedAt)
  static LobbyGuestApiDto fromJson(const Json& json);
  Json toJson() const;
  LobbyGuestEntity toEntity() const;
};

struct MeetingLobbyApiDto {
  std::optional<QList<LobbyGuestApiDto>> waiting;
  TARVO_VALUE(MeetingLobbyApiDto, waiting)
  static MeetingLobbyApiDto fromJson(const Json& json);
  Json toJson() const;
  QList<LobbyGuestEntity> toEntity() const;
};

// An ISO 8601 date-time (a date alone, a blank for the T, fractions, Z or an offset) in local
// time; none for null or a text that does not parse.
std::optional<QDateTime> parseCallDateTime(const std::optional<QString>& text);
