#pragma once
// The virtual office as the member sees it: one floor of one office (the lobby snapshot) with its
// shared rooms, its people's private offices and every floor's desks; knocks on a door and the
// result of entering a room. The snapshot's pieces are values (equality, hash, text form and
// copy-with); knocks and join results are plain records compared by their ids. Every text the
// repository puts in an entity ("Your office", "Someone", ...) is fixed English, not a key.
#include "call_domain/entities/call_entities.h"
#include "common/value_type.h"

#include <QDateTime>
#include <QString>
#include <optional>

// The kinds of shared rooms in the order the page picks their cards: reception, stage, meeting.
enum class OfficeRoomKind { reception, stage, meeting };
QString enumText(OfficeRoomKind kind);
// The kind whose name is the service's room type; none for "private_office" or anything else.
std::optional<OfficeRoomKind> officeRoomKindFrom(const QString& roomType);

// `unknown`: a state this program has no name for. The knock is no longer known to wait, so it
// rings nobody and ends an alert that rang for it.
enum class OfficeKnockState { waiting, admitted, declined, cancelled, expired, unknown };
QString enumText(OfficeKnockState state);
// The state whose name is the text; waiting when the text is absent, unknown when it names none.
OfficeKnockState officeKnockStateFrom(const std::optional<QString>& text);

// What a door card says about the office's owner; derived by the repository, never on the wire.
enum class OfficeStatus { mine, inOffice, talking, focus, idle, away, offline };
QString enumText(OfficeStatus status);

struct OfficePersonEntity {
  QString id;  // single-sign-on identifier
  QString name;
  std::optional<QString> photo;
  bool idle = false;
  TARVO_STRICT_VALUE(OfficePersonEntity, id, name, photo, idle)
};

struct OfficeSpaceEntity {
  QString id;
  QString name;
};

struct OfficeRoomEntity {
  QString id;
  QString name;
  OfficeRoomKind kind = OfficeRoomKind::meeting;
  int capacity = 6;
  ReadOnlyList<OfficePersonEntity> present;
  std::optional<QString> agent;  // never set by this system
  std::optional<QDateTime> liveSince;
  std::optional<QString> speakerId;
  ReadOnlyList<QString> raisedHandIds;
  TARVO_STRICT_VALUE(OfficeRoomEntity, id, name, kind, capacity, present, agent, liveSince,
                     speakerId, raisedHandIds)
};

struct OfficeEntity {
  QString id;
  QString title;
  OfficeStatus status = OfficeStatus::offline;
  bool mine = false;
  std::optional<OfficePersonEntity> occupant;
  std::optional<OfficePersonEntity> visitor;
  std::optional<OfficePersonEntity> knocker;
  std::optional<QString> where;
  // The waiting knock of `knocker`: the knock alerts answer it by this id.
  std::optional<QString> knockId;
  TARVO_STRICT_VALUE(OfficeEntity, id, title, status, mine, occupant, visitor, knocker, where,
                     knockId)
};

struct OfficeDeskEntity {
  std::optional<OfficePersonEntity> person;
  bool live = false;
  TARVO_STRICT_VALUE(OfficeDeskEntity, person, live)
};

struct OfficeFloorEntity {
  QString id;
  QString name;
  ReadOnlyList<OfficeDeskEntity> desks;
  TARVO_STRICT_VALUE(OfficeFloorEntity, id, name, desks)

  // Desks with a person; desks whose owner sits in a live call (desks, not rooms).
  int online() const;
  int liveRooms() const;
};

struct OfficeLobbyEntity {
  QString id;  // the shown floor, or the office for an office without floors
  QString officeId;
  QString officeName;
  QList<OfficeSpaceEntity> spaces;  // the switcher's choices; not part of the value's identity
  QString name;
  ReadOnlyList<OfficeRoomEntity> rooms;
  ReadOnlyList<OfficeEntity> offices;
  ReadOnlyList<OfficeFloorEntity> floors;
  TARVO_STRICT_VALUE(OfficeLobbyEntity, id, officeId, officeName, name, rooms, offices, floors)

  // The member's own office on this floor, when it is here.
  const OfficeEntity* myOffice() const;
  const OfficeEntity* office(const QString& id) const;
};

struct OfficeKnockEntity {
  QString id;
  QString roomId;
  OfficeKnockState state = OfficeKnockState::waiting;
  std::optional<OfficePersonEntity> knocker;
  // On one of the member's own doors (the service's "direction" "incoming").
  bool incoming = false;
};

struct OfficeKnockEventEntity {
  OfficeKnockEntity knock;
  bool isNew = false;  // "room.knock"; an update ("room.knock.updated") is false
};

struct OfficeRoomJoinEntity {
  // Absent when the member was seated alone in the room and no call runs yet.
  std::optional<CallSessionEntity> session;
};
