/*
 * Turns the office's enums into text and room types and knock states back into enums, through
 * tables of names whose index is the enumerator's value. The rest answers questions about a loaded
 * snapshot by walking its lists: counts over a floor's desks, and lookups that give null when no
 * office matches.
 */
#include "office_domain/entities/office_entities.h"

#include <array>

namespace {
// These tables must keep the order of the enumerators in the header, because both directions cast
// between index and enum; a name out of place would silently give another kind or state.
constexpr std::array kRoomKinds{"reception", "stage", "meeting"};
constexpr std::array kKnockStates{"waiting",   "admitted", "declined",
                                  "cancelled", "expired",  "unknown"};
constexpr std::array kStatuses{"mine", "inOffice", "talking", "focus", "idle", "away", "offline"};

// `index` is not checked: it must come from a declared enumerator.
template <size_t N>
QString named(const char* type, const std::array<const char*, N>& names, int index) {
  return QLatin1String(type) + '.' + QLatin1String(names[size_t(index)]);
}

// The match is exact and case-sensitive; -1 means no name fits.
template <size_t N>
int indexOf(const std::array<const char*, N>& names, const QString& text) {
  for (size_t i = 0; i < N; ++i)
    if (text == QLatin1String(names[i])) return int(i);
  return -1;
}
}  // namespace

QString enumText(OfficeRoomKind kind) { return named("OfficeRoomKind", kRoomKinds, int(kind)); }
QString enumText(OfficeKnockState state) {
  return named("OfficeKnockState", kKnockStates, int(state));
}
QString enumText(OfficeStatus status) { return named("OfficeStatus", kStatuses, int(status)); }

std::optional<OfficeRoomKind> officeRoomKindFrom(const QString& roomType) {
  const int i = indexOf(kRoomKinds, roomType);
  return i < 0 ? std::nullopt : std::optional(OfficeRoomKind(i));
}

// "expired" is at index 4 and gives `expired`; "paused" matches nothing and gives `unknown`; only
// absent text gives `waiting`.
OfficeKnockState officeKnockStateFrom(const std::optional<QString>& text) {
  if (!text) return OfficeKnockState::waiting;
  const int i = indexOf(kKnockStates, *text);
  return i < 0 ? OfficeKnockState::unknown : OfficeKnockState(i);
}

int OfficeFloorEntity::online() const {
  return int(std::count_if(desks.begin(), desks.end(),
                           [](const OfficeDeskEntity& d) { return d.person.has_value(); }));
}

int OfficeFloorEntity::liveRooms() const {
  return int(
      std::count_if(desks.begin(), desks.end(), [](const OfficeDeskEntity& d) { return d.live; }));
}

// The pointer leads into this lobby's own list, so it must not outlive the lobby.
const OfficeEntity* OfficeLobbyEntity::myOffice() const {
  for (const auto& o : offices)
    if (o.mine) return &o;
  return nullptr;
}

const OfficeEntity* OfficeLobbyEntity::office(const QString& officeRoomId) const {
  for (const auto& o : offices)
    if (o.id == officeRoomId) return &o;
  return nullptr;
}
