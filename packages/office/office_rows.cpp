/*
 * Flattens the lobby snapshot into maps whose string keys are the contract with the QML cards.
 * rooms, offices and floors each walk one list of the snapshot and build every face through
 * person, so a face has the same keys wherever it appears. The member's own position is laid over
 * the snapshot on the way: added to the room they are in, and taken out of their private office.
 * Nothing is stored between calls, so equal input gives equal rows.
 */
#include "office_rows.h"

#include "office_layout.h"

#include <QDateTime>

namespace office_rows {

namespace {
QString kindName(OfficeRoomKind kind) {
  switch (kind) {
    case OfficeRoomKind::reception:
      return QStringLiteral("reception");
    case OfficeRoomKind::stage:
      return QStringLiteral("stage");
    case OfficeRoomKind::meeting:
      // Meeting shares the return below the switch, which also catches a value outside the named
      // kinds.
      break;
  }
  return QStringLiteral("meeting");
}

// Only the text may hold characters such as "…" or "·"; the other three are read as Latin-1 and
// serve as plain keys.
QVariantMap statusLine(const QString& text, const char* tone, const char* icon,
                       const char* control = "") {
  return {{"text", text},
          {"tone", QLatin1String(tone)},
          {"icon", QLatin1String(icon)},
          {"control", QLatin1String(control)}};
}
}  // namespace

QVariantMap person(const OfficePersonEntity& p) {
  // Faces load only from https addresses.
  const QString photo =
      p.photo && p.photo->startsWith(QLatin1String("https://")) ? *p.photo : QString();
  return {{"id", p.id},
          {"name", p.name},
          {"photo", photo},
          {"initials", office_layout::initials(p.name)},
          {"tint", office_layout::tintOf(p.name)},
          {"idle", p.idle}};
}

QString meetingStatus(const OfficeRoomEntity& room, const QList<OfficePersonEntity>& people) {
  QStringList parts;
  for (const auto& p : people)
    if (room.speakerId == p.id) {
      parts << p.name + QStringLiteral(" is speaking");
      break;
    }
  // Hands follow the order of the people, not the order in which they were raised, and an id that
  // matches nobody in the list is left out. With Bo speaking and Cy's hand up the result is "Bo is
  // speaking · Cy raised a hand".
  for (const auto& p : people)
    if (room.raisedHandIds.toList().contains(p.id))
      parts << p.name + QStringLiteral(" raised a hand");
  return parts.join(QStringLiteral(" · "));
}

QVariantList rooms(const OfficeLobbyEntity& lobby, const std::optional<QString>& hereRoomId,
                   const std::optional<OfficePersonEntity>& me) {
  QVariantList out;
  for (const auto& room : lobby.rooms) {
    // The member can be in the room before their person is known. No face can be added then, but
    // the row's own "meHere" key below still says true, as it looks at the room id alone.
    const bool meHere = hereRoomId == room.id && me.has_value();
    const QList<OfficePersonEntity> people =
        office_layout::presentWith(room, meHere ? me : std::nullopt);
    QVariantList faces;
    for (const auto& p : people) {
      QVariantMap face = person(p);
      face.insert("speaking", room.speakerId == p.id);
      face.insert("hand", room.raisedHandIds.toList().contains(p.id));
      faces << face;
    }
    // The count and the subtitle use the list with the member added, so they can be one ahead of
    // the snapshot. "liveSince" is 0 for a room that is not live, so "live" has to be checked
    // first.
    QVariantMap row{{"id", room.id},
                    {"name", room.name},
                    {"kind", kindName(room.kind)},
                    {"capacity", room.capacity},
                    {"people", faces},
                    {"count", int(people.size())},
                    {"subtitle", QStringLiteral("%1 / %2").arg(people.size()).arg(room.capacity)},
                    {"live", room.liveSince.has_value()},
                    {"liveSince", room.liveSince ? room.liveSince->toMSecsSinceEpoch() : 0},
                    {"meHere", hereRoomId == room.id}};
    // The keys from here on depend on the kind, and "freeSeats" differs between two of them. With
    // 3 people and a capacity of 8, a reception has 3 free seats within its six places and the tag
    // "+2", while a meeting room has all 5.
    if (room.kind == OfficeRoomKind::reception) {
      const auto places = office_layout::receptionPlaces(int(people.size()), room.capacity);
      row.insert("shown", places.shown);
      row.insert("freeSeats", places.free);
      row.insert("tag",
                 places.remaining > 0 ? QStringLiteral("+%1").arg(places.remaining) : QString());
    } else if (room.kind == OfficeRoomKind::stage) {
      // Reads the snapshot's own list, not the one with the member added, so a member who has just
      // entered an empty stage is not announced as presenting.
      row.insert("stageText", room.present.isEmpty()
                                  ? QStringLiteral("No one is presenting")
                                  : room.present.first().name + QStringLiteral(" is presenting"));
    } else {
      row.insert("freeSeats", std::max(0, room.capacity - int(people.size())));
      row.insert("status", meetingStatus(room, people));
    }
    out << row;
  }
  return out;
}

QString officeFrame(const OfficeEntity& office) {
  switch (office.status) {
    case OfficeStatus::mine:
      return office.knocker ? QStringLiteral("knock") : QStringLiteral("self");
    case OfficeStatus::away:
      // The member's card keeps its "self" frame when withMeAway has turned its status to away.
      return office.mine ? QStringLiteral("self") : QStringLiteral("none");
    case OfficeStatus::talking:
      return QStringLiteral("voice");
    case OfficeStatus::focus:
      return QStringLiteral("focus");
    default:
      return QStringLiteral("none");
  }
}

// The control is filled only for an office that can be knocked on: "knock", or "cancel" while the
// member's knock waits there. In the other states knockingHere has no effect.
QVariantMap officeStatusLine(const OfficeEntity& office, bool knockingHere) {
  switch (office.status) {
    case OfficeStatus::offline:
      return statusLine(QStringLiteral("Offline"), "muted", "moon");
    case OfficeStatus::inOffice:
      return knockingHere ? statusLine(QStringLiteral("Knocking…"), "knock", "door", "cancel")
                          : statusLine(QStringLiteral("Knock to enter"), "slate", "door", "knock");
    case OfficeStatus::focus:
      return statusLine(QStringLiteral("Focus · knocks held"), "slate", "headphones");
    case OfficeStatus::talking:
      return statusLine(QStringLiteral("In conversation"), "slate", "eq");
    case OfficeStatus::idle:
      return statusLine(QStringLiteral("Away"), "away", "clock");
    case OfficeStatus::away:
      return statusLine(office.where.value_or(QString()), "slate", "here");
    case OfficeStatus::mine:
      // The member's own office leaves the switch, as its line depends on whether someone is
      // knocking.
      break;
  }
  return office.knocker
             ? statusLine(office.knocker->name + QStringLiteral(" is knocking"), "knock", "door")
             : statusLine(QStringLiteral("Door closed"), "slate", "door");
}

QVariantList offices(const OfficeLobbyEntity& lobby, const std::optional<QString>& hereRoomId,
                     const QString& knockingRoomId) {
  // Two passes keep the snapshot's order within each group: offices A (offline), B, C come out as
  // B, C, A.
  QList<OfficeEntity> ordered;
  for (const auto& o : lobby.offices)
    if (o.status != OfficeStatus::offline) ordered << o;
  for (const auto& o : lobby.offices)
    if (o.status == OfficeStatus::offline) ordered << o;
  QVariantList out;
  for (const auto& snapshot : ordered) {
    // Applied after the ordering, which therefore goes by the snapshot's status. Everything below
    // must read this copy, or the card would show the member in two places.
    const OfficeEntity office = office_layout::withMeAway(snapshot, hereRoomId, lobby);
    // An empty id means that no knock is waiting, so it must not match an office.
    const bool knockingHere = !knockingRoomId.isEmpty() && knockingRoomId == office.id;
    const bool canKnock = office.status == OfficeStatus::inOffice && !knockingHere;
    // A visitor takes the second place before a knocker. The knocker is then not drawn there, but
    // "knocking" and "knockerName" still report them.
    const auto& second = office.visitor ? office.visitor : office.knocker;
    // Says what the empty second seat offers and stays empty itself when someone sits there.
    // "back" appears on the member's own office while they are away from it.
    QString seat;
    if (!second) {
      if (office.mine && office.status == OfficeStatus::away)
        seat = QStringLiteral("back");
      else if (canKnock)
        seat = QStringLiteral("knock");
      else
        seat = QStringLiteral("plain");
    }
    // An absent occupant or second person becomes an invalid QVariant, which QML sees as
    // undefined, so the cards can test for it directly.
    QVariantMap row{
        {"id", office.id},
        {"title", office.title},
        {"mine", office.mine},
        {"offline", office.status == OfficeStatus::offline},
        {"idle", office.status == OfficeStatus::idle},
        {"talking", office.status == OfficeStatus::talking},
        {"frame", officeFrame(office)},
        {"canKnock", canKnock},
        {"knockingHere", knockingHere},
        {"seat", seat},
        {"statusLine", officeStatusLine(office, knockingHere)},
        {"occupant", office.occupant ? QVariant(person(*office.occupant)) : QVariant()},
        {"second", second ? QVariant(person(*second)) : QVariant()},
        {"knocking", office.knocker.has_value()},
        {"knockerName", office.knocker ? office.knocker->name : QString()},
        {"calendarTip", office.mine ? QStringLiteral("Open my calendar")
                                    : QStringLiteral("Schedule time with ") + office.title}};
    out << row;
  }
  return out;
}

QString liveRoomsText(int liveRooms) {
  if (liveRooms == 0) return QStringLiteral("No live rooms");
  if (liveRooms == 1) return QStringLiteral("1 live room");
  return QString::number(liveRooms) + QStringLiteral(" live rooms");
}

QVariantList floors(const OfficeLobbyEntity& lobby) {
  QVariantList out;
  for (const auto& floor : lobby.floors) {
    QVariantList cells;
    for (const auto& cell : office_layout::deskCells(int(floor.desks.size()))) {
      // "slot" separates a real place from the padding that fills the last row: with 8 desks, 12
      // cells come back and the last 4 have it false. A desk without a person still has it true.
      QVariantMap c{{"overflow", cell.overflow},
                    {"live", false},
                    {"person", QVariant()},
                    {"slot", cell.desk >= 0 || !cell.overflow.isEmpty()}};
      // Padding and overflow cells carry -1, which must not be used as an index.
      if (cell.desk >= 0) {
        const auto& desk = floor.desks[cell.desk];
        c.insert("live", desk.live);
        if (desk.person) c.insert("person", person(*desk.person));
      }
      cells << c;
    }
    // The count covers all desks of the floor, including those hidden behind the overflow label.
    out << QVariantMap{
        {"id", floor.id},
        {"name", floor.name},
        {"current", floor.id == lobby.id},
        {"count", QStringLiteral("%1 / %2").arg(floor.online()).arg(floor.desks.size())},
        {"liveRooms", floor.liveRooms()},
        {"liveText", liveRoomsText(floor.liveRooms())},
        {"cells", cells}};
  }
  return out;
}

}  // namespace office_rows
