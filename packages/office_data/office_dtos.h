#pragma once
// The office answers of the chat service as transfer objects. Readers are strict: a required id
// that is missing, null or not a text, or a present value of the wrong type, throws
// JsonTypeError and nothing is returned; numbers keep their integer part (2.7 reads as 2).
// Writers give the same keys in the same order. The repository maps them into entities.
#include "common/json.h"
#include "common/value_type.h"

#include <QString>
#include <optional>

struct OfficePhotoApiDto {
  std::optional<QString> url;
  TARVO_STRICT_VALUE(OfficePhotoApiDto, url)
  static OfficePhotoApiDto fromJson(const Json& json);
  Json toJson() const;
};

struct OfficeUserApiDto {
  std::optional<QString> ssoId;
  std::optional<QString> firstName;
  std::optional<QString> lastName;
  std::optional<QString> displayName;
  std::optional<OfficePhotoApiDto> photo;
  TARVO_STRICT_VALUE(OfficeUserApiDto, ssoId, firstName, lastName, displayName, photo)
  static OfficeUserApiDto fromJson(const Json& json);
  Json toJson() const;
  // The trimmed display name when not blank, else the trimmed "first last"; may be empty.
  QString name() const;
};

struct OfficeMeApiDto {
  std::optional<OfficeUserApiDto> user;
  TARVO_STRICT_VALUE(OfficeMeApiDto, user)
  static OfficeMeApiDto fromJson(const Json& json);
  Json toJson() const;
};

struct OfficeApiDto {
  QString id;
  std::optional<QString> name;
  std::optional<bool> isMain;
  std::optional<qint64> position;
  TARVO_STRICT_VALUE(OfficeApiDto, id, name, isMain, position)
  static OfficeApiDto fromJson(const Json& json);
  Json toJson() const;
};

struct OfficeListApiDto {
  std::optional<ReadOnlyList<OfficeApiDto>> results;
  TARVO_STRICT_VALUE(OfficeListApiDto, results)
  static OfficeListApiDto fromJson(const Json& json);
  Json toJson() const;
};

struct OfficeRoomApiDto {
  QString id;
  std::optional<QString> name;
  std::optional<QString> roomType;
  std::optional<QString> ownerSsoId;
  std::optional<QString> doorMode;
  std::optional<qint64> capacity;
  std::optional<qint64> position;
  std::optional<qint64> layoutCols;
  std::optional<qint64> layoutRows;
  TARVO_STRICT_VALUE(OfficeRoomApiDto, id, name, roomType, ownerSsoId, doorMode, capacity, position,
                     layoutCols, layoutRows)
  static OfficeRoomApiDto fromJson(const Json& json);
  Json toJson() const;
};

struct OfficeFloorApiDto {
  QString id;
  std::optional<QString> name;
  std::optional<bool> isDefault;
  std::optional<qint64> position;
  std::optional<ReadOnlyList<OfficeRoomApiDto>> rooms;
  TARVO_STRICT_VALUE(OfficeFloorApiDto, id, name, isDefault, position, rooms)
  static OfficeFloorApiDto fromJson(const Json& json);
  Json toJson() const;
};

struct OfficeDetailApiDto {
  QString id;
  std::optional<QString> name;
  std::optional<ReadOnlyList<OfficeFloorApiDto>> floors;
  TARVO_STRICT_VALUE(OfficeDetailApiDto, id, name, floors)
  static OfficeDetailApiDto fromJson(const Json& json);
  Json toJson() const;
};

struct OfficeStatusApiDto {
  std::optional<QString> text;
  std::optional<QString> emoji;
  TARVO_STRICT_VALUE(OfficeStatusApiDto, text, emoji)
  static OfficeStatusApiDto fromJson(const Json& json);
  Json toJson() const;
};

struct OfficeMemberApiDto {
  QString ssoId;
  std::optional<OfficeUserApiDto> user;
  std::optional<bool> online;
  std::optional<QString> level;
  std::optional<bool> dnd;
  std::optional<OfficeStatusApiDto> status;
  TARVO_STRICT_VALUE(OfficeMemberApiDto, ssoId, user, online, level, dnd, status)
  static OfficeMemberApiDto fromJson(const Json& json);
  Json toJson() const;
};

struct OfficeOccupantApiDto {
  QString ssoId;
  std::optional<bool> inCall;
  TARVO_STRICT_VALUE(OfficeOccupantApiDto, ssoId, inCall)
  static OfficeOccupantApiDto fromJson(const Json& json);
  Json toJson() const;
};

struct OfficeStageListenerApiDto {
  QString ssoId;
  std::optional<QString> handRaisedAt;
  TARVO_STRICT_VALUE(OfficeStageListenerApiDto, ssoId, handRaisedAt)
  static OfficeStageListenerApiDto fromJson(const Json& json);
  Json toJson() const;
};

struct OfficeStageApiDto {
  std::optional<ReadOnlyList<QString>> speakers;
  std::optional<ReadOnlyList<OfficeStageListenerApiDto>> listeners;
  TARVO_STRICT_VALUE(OfficeStageApiDto, speakers, listeners)
  static OfficeStageApiDto fromJson(const Json& json);
  Json toJson() const;
};

struct OfficePresenceApiDto {
  std::optional<ReadOnlyList<OfficeMemberApiDto>> members;
  std::optional<ReadOnlyMap<QString, ReadOnlyList<OfficeOccupantApiDto>>> occupancy;
  std::optional<ReadOnlyMap<QString, OfficeStageApiDto>> stages;
  std::optional<ReadOnlyMap<QString, QString>> callStartedAt;
  TARVO_STRICT_VALUE(OfficePresenceApiDto, members, occupancy, stages, callStartedAt)
  static OfficePresenceApiDto fromJson(const Json& json);
  Json toJson() const;
};

struct OfficeKnockApiDto {
  QString id;
  QString roomId;
  std::optional<OfficeUserApiDto> knocker;
  std::optional<QString> state;
  std::optional<QString> direction;
  TARVO_STRICT_VALUE(OfficeKnockApiDto, id, roomId, knocker, state, direction)
  static OfficeKnockApiDto fromJson(const Json& json);
  Json toJson() const;
};

struct OfficeKnockListApiDto {
  std::optional<ReadOnlyList<OfficeKnockApiDto>> results;
  TARVO_STRICT_VALUE(OfficeKnockListApiDto, results)
  static OfficeKnockListApiDto fromJson(const Json& json);
  Json toJson() const;
};
