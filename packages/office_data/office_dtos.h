/*
 * Declares the shapes that office answers are decoded into. The detail answer nests floors and
 * rooms, while presence and knocks refer to rooms by id, so the repository has to join them. Plain
 * QString members are the required ones; an optional member keeps "absent" apart from empty, false
 * or zero, and the code that uses the value picks the default.
 */
#pragma once
// The office answers of the chat service as transfer objects, each described once by its wire
// table (common/wire.h). Readers are strict: a required id that is missing, null or not a text, or
// a present value of the wrong type, throws JsonTypeError and nothing is returned; numbers marked
// truncated keep their integer part (2.7 reads as 2). Writers give the same keys in the same
// order. The repository maps them into entities.
#include "common/json.h"
#include "common/value_type.h"
#include "common/wire.h"
#include "common/wire_page.h"

#include <QString>
#include <optional>

struct OfficePhotoApiDto {
  std::optional<QString> url;
  TARVO_WIRE_STRICT_VALUE(OfficePhotoApiDto, "office photo", (url, "url"))
};

// The id is optional here: a knocker without one is dropped by officeKnockFrom, while the lobby
// still shows the name.
struct OfficeUserApiDto {
  std::optional<QString> ssoId;
  std::optional<QString> firstName;
  std::optional<QString> lastName;
  std::optional<QString> displayName;
  std::optional<OfficePhotoApiDto> photo;
  TARVO_WIRE_STRICT_VALUE(OfficeUserApiDto, "office user", (ssoId, "sso_id"),
                          (firstName, "first_name"), (lastName, "last_name"),
                          (displayName, "display_name"), (photo, "photo"))
  // The trimmed display name when not blank, else the trimmed "first last"; may be empty.
  QString name() const;
};

struct OfficeMeApiDto {
  std::optional<OfficeUserApiDto> user;
  TARVO_WIRE_STRICT_VALUE(OfficeMeApiDto, "office me", (user, "user"))
};

struct OfficeApiDto {
  QString id;
  std::optional<QString> name;
  // Marks the office that is opened when none has been chosen yet; without a main office the first
  // by position is taken.
  std::optional<bool> isMain;
  // Sort key; an absent position counts as 0.
  std::optional<qint64> position;
  TARVO_WIRE_STRICT_VALUE(OfficeApiDto, "office", (id, "id"), (name, "name"), (isMain, "is_main"),
                          (position, "position", wire::truncated))
};

struct OfficeListApiDto : wire::ResultList<OfficeApiDto> {
  TARVO_WIRE_PAGE(OfficeListApiDto, "office list")
};

struct OfficeRoomApiDto {
  QString id;
  std::optional<QString> name;
  // "private_office" makes the room a member's office; a type that officeRoomKindFrom knows makes
  // it a shared room. Rooms of other types do not appear in the lobby.
  std::optional<QString> roomType;
  // Compared with member ids to find whose office the room is.
  std::optional<QString> ownerSsoId;
  // "dnd" shows an online owner who is in the room without visitors as focused, unless the owner
  // is idle.
  std::optional<QString> doorMode;
  // When absent, the lobby assumes 24 for a stage and 6 for other shared rooms.
  std::optional<qint64> capacity;
  std::optional<qint64> position;
  std::optional<qint64> layoutCols;
  std::optional<qint64> layoutRows;
  TARVO_WIRE_STRICT_VALUE(OfficeRoomApiDto, "office room", (id, "id"), (name, "name"),
                          (roomType, "room_type"), (ownerSsoId, "owner_sso_id"),
                          (doorMode, "door_mode"), (capacity, "capacity", wire::truncated),
                          (position, "position", wire::truncated),
                          (layoutCols, "layout_cols", wire::truncated),
                          (layoutRows, "layout_rows", wire::truncated))
};

struct OfficeFloorApiDto {
  QString id;
  std::optional<QString> name;
  // Gives an unnamed floor the name "General" and makes it a fallback when the lobby picks a
  // floor.
  std::optional<bool> isDefault;
  std::optional<qint64> position;
  std::optional<ReadOnlyList<OfficeRoomApiDto>> rooms;
  TARVO_WIRE_STRICT_VALUE(OfficeFloorApiDto, "office floor", (id, "id"), (name, "name"),
                          (isDefault, "is_default"), (position, "position", wire::truncated),
                          (rooms, "rooms"))
};

struct OfficeDetailApiDto {
  QString id;
  std::optional<QString> name;
  std::optional<ReadOnlyList<OfficeFloorApiDto>> floors;
  TARVO_WIRE_STRICT_VALUE(OfficeDetailApiDto, "office detail", (id, "id"), (name, "name"),
                          (floors, "floors"))
};

struct OfficeStatusApiDto {
  std::optional<QString> text;
  std::optional<QString> emoji;
  TARVO_WIRE_STRICT_VALUE(OfficeStatusApiDto, "office status", (text, "text"), (emoji, "emoji"))
};

struct OfficeMemberApiDto {
  QString ssoId;
  std::optional<OfficeUserApiDto> user;
  std::optional<bool> online;
  // "active", "idle" and "offline" are taken as they are; with another value or none, the online
  // flag decides.
  std::optional<QString> level;
  std::optional<bool> dnd;
  std::optional<OfficeStatusApiDto> status;
  TARVO_WIRE_STRICT_VALUE(OfficeMemberApiDto, "office member", (ssoId, "sso_id"), (user, "user"),
                          (online, "online"), (level, "level"), (dnd, "dnd"), (status, "status"))
};

struct OfficeOccupantApiDto {
  QString ssoId;
  std::optional<bool> inCall;
  TARVO_WIRE_STRICT_VALUE(OfficeOccupantApiDto, "office occupant", (ssoId, "sso_id"),
                          (inCall, "in_call"))
};

struct OfficeStageListenerApiDto {
  QString ssoId;
  // Only its presence counts in the lobby: a listener with a value here has a raised hand, and the
  // text is not parsed.
  std::optional<QString> handRaisedAt;
  TARVO_WIRE_STRICT_VALUE(OfficeStageListenerApiDto, "office stage listener", (ssoId, "sso_id"),
                          (handRaisedAt, "hand_raised_at"))
};

struct OfficeStageApiDto {
  // The first entry becomes the room's speaker in the lobby.
  std::optional<ReadOnlyList<QString>> speakers;
  std::optional<ReadOnlyList<OfficeStageListenerApiDto>> listeners;
  TARVO_WIRE_STRICT_VALUE(OfficeStageApiDto, "office stage", (speakers, "speakers"),
                          (listeners, "listeners"))
};

struct OfficePresenceApiDto {
  std::optional<ReadOnlyList<OfficeMemberApiDto>> members;
  // Keyed by room id. It gives both the people shown in a room and, turned round, the room each
  // person sits in.
  std::optional<ReadOnlyMap<QString, ReadOnlyList<OfficeOccupantApiDto>>> occupancy;
  std::optional<ReadOnlyMap<QString, OfficeStageApiDto>> stages;
  // Keyed by room id. A text that parses as a time marks a running call in that room.
  std::optional<ReadOnlyMap<QString, QString>> callStartedAt;
  TARVO_WIRE_STRICT_VALUE(OfficePresenceApiDto, "office presence", (members, "members"),
                          (occupancy, "occupancy"), (stages, "stages"),
                          (callStartedAt, "call_started_at"))
};

struct OfficeKnockApiDto {
  QString id;
  QString roomId;
  std::optional<OfficeUserApiDto> knocker;
  // An absent state counts as "waiting" when the lobby looks for open knocks.
  std::optional<QString> state;
  // Only "incoming" is told apart; another value or none reads as not incoming.
  std::optional<QString> direction;
  TARVO_WIRE_STRICT_VALUE(OfficeKnockApiDto, "office knock", (id, "id"), (roomId, "room_id"),
                          (knocker, "knocker"), (state, "state"), (direction, "direction"))
};

struct OfficeKnockListApiDto : wire::ResultList<OfficeKnockApiDto> {
  TARVO_WIRE_PAGE(OfficeKnockListApiDto, "office knock list")
};
