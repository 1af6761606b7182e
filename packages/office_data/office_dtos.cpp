/*
 * Applies the wire macro to the DTOs declared with a strict wire table and works out a user's
 * printable name.
 */
#include "office_data/office_dtos.h"

TARVO_WIRE_IO(OfficePhotoApiDto)
TARVO_WIRE_IO(OfficeUserApiDto)
TARVO_WIRE_IO(OfficeMeApiDto)
TARVO_WIRE_IO(OfficeApiDto)
TARVO_WIRE_IO(OfficeRoomApiDto)
TARVO_WIRE_IO(OfficeFloorApiDto)
TARVO_WIRE_IO(OfficeDetailApiDto)
TARVO_WIRE_IO(OfficeStatusApiDto)
TARVO_WIRE_IO(OfficeMemberApiDto)
TARVO_WIRE_IO(OfficeOccupantApiDto)
TARVO_WIRE_IO(OfficeStageListenerApiDto)
TARVO_WIRE_IO(OfficeStageApiDto)
TARVO_WIRE_IO(OfficePresenceApiDto)
TARVO_WIRE_IO(OfficeKnockApiDto)

QString OfficeUserApiDto::name() const {
  QString display = displayName.value_or(QString()).trimmed();
  if (!display.isEmpty()) return display;
  // The outer trim drops the joining space when a part is absent: no first name and "Lee" give
  // "Lee".
  return (firstName.value_or(QString()) + ' ' + lastName.value_or(QString())).trimmed();
}
