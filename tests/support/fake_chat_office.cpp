// The office part of FakeChatService: "api/me/", "api/offices/..." and the rooms' joins and
// knocks under "api/rooms/<id>/...", over the offices, presence and knocks of its state.
#include "support/fake_chat_service.h"

#include <QDateTime>
#include <QUrl>

namespace {
QString officeSegment(const QString& raw) { return QUrl::fromPercentEncoding(raw.toUtf8()); }
// Gives an empty string for a missing key, a JSON null and a non-string value alike, so callers
// compare ids without checking the field first.
QString officeText(const Json& o, const char* key) {
  auto it = o.find(key);
  return it != o.end() && it->is_string() ? fromStd(it->get<std::string>()) : QString();
}
StubResponse officeRefused(const char* code, int status = 409) {
  return StubResponse::json(Json{{"code", code}, {"detail", code}}, status);
}
StubResponse officeMissing() { return StubResponse::json(Json{{"detail", "Not found."}}, 404); }

// Every room of an office's detail.
QList<Json*> roomsOf(Json& detail) {
  // The pointers lead into `detail` itself, so they hold only while that object lives and its
  // arrays keep their size. A floor without a rooms array is skipped.
  QList<Json*> out;
  if (!detail.contains("floors") || !detail["floors"].is_array()) return out;
  for (auto& floor : detail["floors"])
    if (floor.contains("rooms") && floor["rooms"].is_array())
      for (auto& room : floor["rooms"]) out << &room;
  return out;
}

// Moves a person into a room's occupancy (out of every other room).
void seatIn(Json& presence, const QString& roomId, const QString& ssoId) {
  if (!presence.contains("occupancy") || !presence["occupancy"].is_object())
    presence["occupancy"] = Json::object();
  // The target room is swept too, so joining twice leaves one entry. With a and b in r1, seating a
  // in r2 leaves b in r1 and a in r2.
  for (auto& people : presence["occupancy"]) {
    Json kept = Json::array();
    for (const auto& p : people)
      if (officeText(p, "sso_id") != ssoId) kept.push_back(p);
    people = kept;
  }
  // A room with no occupancy yet gets a null entry from operator[], which push_back turns into an
  // array. The new entry carries the sso id alone.
  presence["occupancy"][toStd(roomId)].push_back(Json{{"sso_id", toStd(ssoId)}});
}
}  // namespace

QString FakeChatService::officeOfRoom(const QString& roomId) const {
  for (auto it = officeDetails.begin(); it != officeDetails.end(); ++it) {
    // roomsOf needs a mutable object, which this const method cannot take from the state, so a
    // local copy is searched and just the office's key leaves the loop.
    Json detail = it.value();
    for (const Json* room : roomsOf(detail))
      if (officeText(*room, "id") == roomId) return it.key();
  }
  return {};
}

void FakeChatService::announceOffice(const QString& officeId, const QString& event,
                                     const Json& data) {
  // Without a realtime server the event is dropped, while the state change and the HTTP answer
  // stay the same.
  if (!realtime_) return;
  realtime_->publish(QStringLiteral("office:") + officeId,
                     Json{{"event", toStd(event)}, {"data", data}});
}

// Adds the direction as `me` sees it: incoming when `me` owns the room, outgoing otherwise. The
// direction is put on a copy and not kept with the stored knock.
Json FakeChatService::knockAnswer(const Json& knock) const {
  Json out = knock;
  const QString roomId = officeText(knock, "room_id");
  const QString officeId = officeOfRoom(roomId);
  Json detail = officeDetails.value(officeId);
  for (const Json* room : roomsOf(detail))
    if (officeText(*room, "id") == roomId &&
        officeText(*room, "owner_sso_id") == officeText(me, "sso_id"))
      out["direction"] = "incoming";
  if (!out.contains("direction")) out["direction"] = "outgoing";
  return out;
}

// Stores the knock at once, with none of the refusals the POST route makes for the door mode, the
// owner's presence or a repeated knock. The returned knock has no direction; the announced one
// has.
Json FakeChatService::knockAs(const Json& knocker, const QString& roomId) {
  Json knock{{"id", toStd(QStringLiteral("knock-%1").arg(nextId_++))},
             {"room_id", toStd(roomId)},
             {"knocker", knocker},
             {"state", "waiting"}};
  knocks << knock;
  announceOffice(officeOfRoom(roomId), QStringLiteral("room.knock"),
                 Json{{"knock", knockAnswer(knock)}});
  return knock;
}

// The new state is set before the knock is copied into the event. An unknown id changes and
// announces nothing.
void FakeChatService::setKnockState(const QString& knockId, const QString& state) {
  for (auto& k : knocks) {
    if (officeText(k, "id") != knockId) continue;
    k["state"] = toStd(state);
    announceOffice(officeOfRoom(officeText(k, "room_id")), QStringLiteral("room.knock.updated"),
                   Json{{"knock", knockAnswer(k)}});
  }
}

// An empty optional means the path is not handled here and the caller goes on to its own areas; a
// 404 from here is final.
std::optional<StubResponse> FakeChatService::routeOffice(const RecordedRequest& r) {
  const QStringList parts = r.path.split('/', Qt::SkipEmptyParts);
  const int n = int(parts.size());
  auto at = [&](int i) { return i < n ? officeSegment(parts[i]) : QString(); };
  const QString m = r.method;
  const QString myId = officeText(me, "sso_id");

  if (n == 2 && at(1) == QLatin1String("me") && m == "GET")
    return StubResponse::json(Json{{"user", me}});

  if (at(1) == QLatin1String("offices") && m == "GET") {
    if (n == 2) {
      Json results = Json::array();
      for (const auto& o : offices) results.push_back(o);
      return StubResponse::json(Json{{"results", results}});
    }
    const QString officeId = at(2);
    if (!officeDetails.contains(officeId)) return officeMissing();
    if (n == 3) return StubResponse::json(officeDetails.value(officeId));
    if (n == 4 && at(3) == QLatin1String("presence"))
      return StubResponse::json(officePresence.value(officeId, Json::object()));
    if (n == 4 && at(3) == QLatin1String("knocks")) {
      Json results = Json::array();
      // A knock names just its room, so the office is looked up through it. Admitted, declined and
      // cancelled knocks stay in the list with their state.
      for (const auto& k : knocks)
        if (officeOfRoom(officeText(k, "room_id")) == officeId) results.push_back(knockAnswer(k));
      return StubResponse::json(Json{{"results", results}});
    }
    return officeMissing();
  }

  if (at(1) != QLatin1String("rooms") || n < 4) return std::nullopt;
  const QString roomId = at(2);
  const QString officeId = officeOfRoom(roomId);
  if (officeId.isEmpty()) return officeMissing();
  // Both are references into the state, so seating someone below changes it directly. The presence
  // entry may be created here as null, which seatIn turns into an object.
  Json& detail = officeDetails[officeId];
  Json& presence = officePresence[officeId];
  const Json* room = nullptr;
  for (const Json* candidate : roomsOf(detail))
    if (officeText(*candidate, "id") == roomId) room = candidate;

  if (n == 4 && at(3) == QLatin1String("join") && m == "POST") {
    // Seated when nobody else is in the room; otherwise its call is entered.
    bool alone = true;
    // Must be looked at before seatIn adds the member. The member's own earlier entry does not
    // count as company, so rejoining an otherwise empty room still seats them.
    if (presence.contains("occupancy") && presence["occupancy"].contains(toStd(roomId)))
      for (const auto& p : presence["occupancy"][toStd(roomId)])
        if (officeText(p, "sso_id") != myId) alone = false;
    seatIn(presence, roomId, myId);
    announceOffice(officeId, QStringLiteral("presence.changed"), Json{{"room_id", toStd(roomId)}});
    if (alone) return StubResponse::json(Json{{"state", "seated"}});
    const QString callId = QStringLiteral("room-call-") + roomId;
    Json call{{"id", toStd(callId)}, {"mode", "huddle"}, {"status", "active"}};
    if (!presence.contains("call_started_at")) presence["call_started_at"] = Json::object();
    presence["call_started_at"][toStd(roomId)] =
        toStd(QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
    return StubResponse::json(callSession(call, r));
  }

  if (n == 4 && at(3) == QLatin1String("knocks") && m == "POST") {
    const QString owner = room ? officeText(*room, "owner_sso_id") : QString();
    // The refusals are tried in a fixed order: a "dnd" door first, then an absent owner, then a
    // knock that already waits. A closed door is thus reported even when the owner is offline.
    if (room && officeText(*room, "door_mode") == QLatin1String("dnd"))
      return officeRefused("door_dnd");
    bool ownerOnline = false;
    if (presence.contains("members"))
      for (const auto& member : presence["members"])
        if (officeText(member, "sso_id") == owner)
          ownerOnline = member.value("online", false) || officeText(member, "level") == "active" ||
                        officeText(member, "level") == "idle";
    if (!ownerOnline) return officeRefused("nobody_online");
    // Just a waiting knock blocks a new one; after it was declined or cancelled the member may
    // knock again.
    for (const auto& k : knocks)
      if (officeText(k, "room_id") == roomId && officeText(k["knocker"], "sso_id") == myId &&
          officeText(k, "state") == QLatin1String("waiting"))
        return officeRefused("already_knocking");
    Json knock{{"id", toStd(QStringLiteral("knock-%1").arg(nextId_++))},
               {"room_id", toStd(roomId)},
               {"knocker", me},
               {"state", "waiting"}};
    knocks << knock;
    announceOffice(officeId, QStringLiteral("room.knock"), Json{{"knock", knockAnswer(knock)}});
    return StubResponse::json(knockAnswer(knock), 201);
  }

  if (n >= 5 && at(3) == QLatin1String("knocks")) {
    const QString knockId = at(4);
    Json* knock = nullptr;
    // The knock must belong to the room in the path, so a valid id under another room is answered
    // with 404.
    for (auto& k : knocks)
      if (officeText(k, "id") == knockId && officeText(k, "room_id") == roomId) knock = &k;
    if (!knock) return officeMissing();
    QString state;
    if (n == 5 && m == "DELETE") state = QStringLiteral("cancelled");
    if (n == 6 && at(5) == QLatin1String("admit") && m == "POST")
      state = QStringLiteral("admitted");
    if (n == 6 && at(5) == QLatin1String("decline") && m == "POST")
      state = QStringLiteral("declined");
    if (state.isEmpty()) return officeMissing();
    // The knocker is seated before the update goes out, so a client that fetches the presence on
    // that event finds them in the room.
    if (state == QLatin1String("admitted"))
      seatIn(presence, roomId, officeText((*knock)["knocker"], "sso_id"));
    setKnockState(knockId, state);
    return StubResponse::json(Json::object());
  }
  return std::nullopt;
}
