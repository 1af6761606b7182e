#pragma once
// The office snapshot made into what the page's QML draws: plain maps and lists, with every rule
// of the cards (frames, status lines, seats, the member's place) decided here, not in QML.
#include "office_domain/entities/office_entities.h"

#include <QVariantList>
#include <QVariantMap>

namespace office_rows {

// A person: id, name, photo (https only, else ""), initials, tint (colour), idle.
QVariantMap person(const OfficePersonEntity& person);

// Shared rooms in the snapshot's order (see office_rows.cpp for each key).
QVariantList rooms(const OfficeLobbyEntity& lobby, const std::optional<QString>& hereRoomId,
                   const std::optional<OfficePersonEntity>& me);
// Private offices, those not offline first, the member's own rewritten while they sit in a room.
QVariantList offices(const OfficeLobbyEntity& lobby, const std::optional<QString>& hereRoomId,
                     const QString& knockingRoomId);
// Every floor with its desk map.
QVariantList floors(const OfficeLobbyEntity& lobby);

// The frame of a private office's card: "knock", "self", "voice", "focus" or "none".
QString officeFrame(const OfficeEntity& office);
// The status line of a private office's card: text, tone ("muted", "slate", "knock", "away"),
// icon and the kind of control it carries ("knock", "cancel" or "").
QVariantMap officeStatusLine(const OfficeEntity& office, bool knockingHere);
// The meeting room's status: "<speaker> is speaking" then "<name> raised a hand", " · " apart.
QString meetingStatus(const OfficeRoomEntity& room, const QList<OfficePersonEntity>& people);
// The floor card's live line: "No live rooms", "1 live room", "<n> live rooms".
QString liveRoomsText(int liveRooms);

}  // namespace office_rows
