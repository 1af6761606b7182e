/*
 * Loads the office lobby, maps it into entities for one member, and sends joins and knocks. The
 * operations that make requests pass a coroutine through run, so failures come back as values.
 * loadLobby caches the member id, the offices and the chosen office, then LobbyMapper joins the
 * detail, presence and knock answers by id. Mapping also fills the shared pending knocks, which
 * answerKnock consults when it gets no knock id. The member's end triggers reset, which clears
 * this state and raises a counter that running loads compare.
 */
#include "office_data/office_repository_impl.h"

#include "call_data/call_dtos.h"
#include "common/domain_resources/member_lifetime.h"
#include "common/logger.h"
#include "realtime/realtime_event_decoding.h"

#include <algorithm>

namespace {
const QString kYourOffice = QStringLiteral("Your office");
const QString kSomeone = QStringLiteral("Someone");

// The wrapper of every asynchronous operation: the body's value, or the failure its error gives.
template <class T>
QCoro::Task<Either<T>> run(QCoro::Task<T> body) {
  // The body's exception is rethrown at its co_await, so that await must stay inside the try.
  try {
    if constexpr (std::is_void_v<T>) {
      co_await std::move(body);
      co_return Either<void>{};
    } else {
      co_return Either<T>(co_await std::move(body));
    }
  } catch (const ApiRequestError& e) {
    const auto status = e.status();
    consoleLog(QStringLiteral("office api error ") + e.error.requestOptions.path + ' ' +
               (status ? QString::number(*status) : QStringLiteral("null")));
    // A request that never got an answer has status 0 and no body.
    co_return left(ServerFailure(e.error.response ? e.error.response->data : Json(nullptr),
                                 status.value_or(0)));
  } catch (...) {
    // Errors without an HTTP status land here as text, such as an answer that does not read or a
    // workspace without offices.
    const QString text = exceptionText(std::current_exception());
    consoleLog(QStringLiteral("office error ") + text);
    co_return left(OtherFailure(text));
  }
}

template <class T>
qint64 positionOf(const T& item) {
  return item.position.value_or(0);
}

// Takes a copy and sorts it stably, so equal positions keep the order of the answer: positions 2,
// none, 0 come out as none, 0, 2.
template <class T>
QList<T> sortedByPosition(QList<T> items) {
  std::stable_sort(items.begin(), items.end(),
                   [](const T& a, const T& b) { return positionOf(a) < positionOf(b); });
  return items;
}

template <class T>
QList<T> listOf(const std::optional<ReadOnlyList<T>>& items) {
  return items ? items->toList() : QList<T>();
}

// place counts from 1 in sorted order and is used only for an unnamed floor that is not the
// default: the third one becomes "Floor 3".
QString floorName(const OfficeFloorApiDto& floor, int place) {
  QString name = floor.name.value_or(QString()).trimmed();
  if (!name.isEmpty()) return name;
  if (floor.isDefault.value_or(false)) return QStringLiteral("General");
  return QStringLiteral("Floor ") + QString::number(place);
}

std::optional<QDateTime> readTime(const std::optional<QString>& text) {
  if (!text) return std::nullopt;
  return realtime_events::parseLocalDateTime(*text);
}

// An absent type compares unequal to the text, so such a room is not private.
bool isPrivateOffice(const OfficeRoomApiDto& room) {
  return room.roomType == QStringLiteral("private_office");
}

// Maps one set of answers for one member. It keeps references to the answers and to the pending
// map, so these must outlive it. The constructor builds the lookup tables first, because the
// statuses of the offices depend on people and rooms elsewhere in the answers.
class LobbyMapper {
public:
  LobbyMapper(QString memberId, const OfficeDetailApiDto& detail,
              const OfficePresenceApiDto& presence, const QList<OfficeKnockApiDto>& knocks,
              OfficeRepositoryImpl::PendingKnocks& pending)
      : memberId_(std::move(memberId)),
        detail_(detail),
        presence_(presence),
        knocks_(knocks),
        pending_(pending) {
    for (const auto& member : listOf(presence.members)) members_.insert(member.ssoId, member);
    // Rooms of all floors are indexed, not just those of the shown floor, so that where() can name
    // a room on another floor.
    for (const auto& floor : listOf(detail.floors))
      for (const auto& room : listOf(floor.rooms)) rooms_.insert(room.id, room);
    // Turns the room-to-people map into person-to-room. Each person keeps one seat; if listed in
    // several rooms, the last one visited wins.
    if (presence.occupancy)
      for (const auto& [roomId, people] : *presence.occupancy)
        for (const auto& person : people) seats_.insert(person.ssoId, roomId);
  }

  OfficeLobbyEntity lobby(const std::optional<QString>& floorId) {
    const QList<OfficeFloorApiDto> floors = sortedByPosition(listOf(detail_.floors));
    const QString officeName = detail_.name.value_or(QString());
    // Without floors, the office's own id and name stand in for the floor's.
    if (floors.isEmpty())
      return OfficeLobbyEntity{detail_.id, detail_.id, officeName, {}, officeName, {}, {}, {}};
    const int chosen = chooseFloor(floors, floorId);
    const OfficeFloorApiDto& floor = floors[chosen];
    // Must come before the rooms are mapped, because office() refills the map. Afterwards it holds
    // knocks for the chosen floor only.
    pending_.clear();
    const QList<OfficeRoomApiDto> rooms = sortedByPosition(listOf(floor.rooms));
    QList<OfficeRoomEntity> shared;
    QList<OfficeEntity> offices;
    for (const auto& room : rooms) {
      // Each room goes to one list by its type; a room that is neither a known shared kind nor a
      // private office is left out.
      if (const auto kind = officeRoomKindFrom(room.roomType.value_or(QString())))
        shared << this->room(room, *kind);
      else if (isPrivateOffice(room))
        offices << office(room);
    }
    QList<OfficeFloorEntity> floorEntities;
    for (int i = 0; i < floors.size(); ++i) floorEntities << this->floor(floors[i], i + 1);
    return OfficeLobbyEntity{floor.id, detail_.id, officeName,   {}, floorName(floor, chosen + 1),
                             shared,   offices,    floorEntities};
  }

private:
  // Returns an index into the sorted floors, which must not be empty. It tries the requested
  // floor, then the one with the member's own office, then the default, then the first. An unknown
  // floorId falls through: for floors A and B with B the default and no own office, the result is
  // 1.
  int chooseFloor(const QList<OfficeFloorApiDto>& floors, const std::optional<QString>& floorId) {
    auto find = [&](auto match) -> int {
      for (int i = 0; i < floors.size(); ++i)
        if (match(floors[i])) return i;
      return -1;
    };
    int i = floorId ? find([&](const OfficeFloorApiDto& f) { return f.id == *floorId; }) : -1;
    if (i < 0)
      i = find([&](const OfficeFloorApiDto& f) {
        const auto rooms = listOf(f.rooms);
        return std::any_of(rooms.begin(), rooms.end(), [&](const OfficeRoomApiDto& r) {
          return isPrivateOffice(r) && r.ownerSsoId.value_or(QString()) == memberId_;
        });
      });
    if (i < 0) i = find([](const OfficeFloorApiDto& f) { return f.isDefault.value_or(false); });
    // A search without a match leaves -1, which becomes the first floor.
    return std::max(i, 0);
  }

  // Gives "active", "idle" or "offline". The viewing member is always active, whatever presence
  // says, and a person missing from presence is offline. An unrecognised level such as "busy"
  // falls back to the online flag, so with online set it gives "active".
  QString level(const QString& id) const {
    if (id == memberId_) return QStringLiteral("active");
    const auto it = members_.constFind(id);
    if (it == members_.constEnd()) return QStringLiteral("offline");
    QString level = it->level.value_or(QString());
    if (level == QLatin1String("active") || level == QLatin1String("idle") ||
        level == QLatin1String("offline"))
      return level;
    return it->online.value_or(false) ? QStringLiteral("active") : QStringLiteral("offline");
  }
  bool online(const QString& id) const { return level(id) != QLatin1String("offline"); }

  // User data passed in wins over the presence entry, which lets a knocker who is not among the
  // members still show a name and photo. A blank name becomes "Someone".
  OfficePersonEntity person(const QString& id,
                            const std::optional<OfficeUserApiDto>& given = std::nullopt) const {
    std::optional<OfficeUserApiDto> user = given;
    if (!user) {
      const auto it = members_.constFind(id);
      if (it != members_.constEnd()) user = it->user;
    }
    QString name = user ? user->name() : QString();
    if (name.isEmpty()) name = kSomeone;
    std::optional<QString> photo;
    if (user && user->photo && user->photo->url) photo = user->photo->url;
    return OfficePersonEntity{id, name, photo, level(id) == QLatin1String("idle")};
  }

  // A room missing from the occupancy map has no occupants.
  QList<OfficeOccupantApiDto> occupants(const QString& roomId) const {
    if (!presence_.occupancy) return {};
    const auto people = presence_.occupancy->value(roomId);
    return people ? people->toList() : QList<OfficeOccupantApiDto>();
  }

  std::optional<QString> callStartText(const QString& roomId) const {
    return presence_.callStartedAt ? presence_.callStartedAt->value(roomId) : std::nullopt;
  }

  // Collects the people present as occupants, then speakers, then listeners, each person once at
  // their first place: occupants a and b, speaker b and listener c give a, b, c.
  OfficeRoomEntity room(const OfficeRoomApiDto& room, OfficeRoomKind kind) const {
    QList<OfficePersonEntity> present;
    QSet<QString> ids;
    auto add = [&](const QString& id) {
      if (ids.contains(id)) return;
      ids.insert(id);
      present << person(id);
    };
    for (const auto& occupant : occupants(room.id)) add(occupant.ssoId);
    std::optional<QString> speakerId;
    QList<QString> hands;
    if (const auto stage = presence_.stages ? presence_.stages->value(room.id) : std::nullopt) {
      const QList<QString> speakers = listOf(stage->speakers);
      const QList<OfficeStageListenerApiDto> listeners = listOf(stage->listeners);
      for (const auto& id : speakers) add(id);
      for (const auto& listener : listeners) add(listener.ssoId);
      if (!speakers.isEmpty()) speakerId = speakers.first();
      for (const auto& listener : listeners)
        if (listener.handRaisedAt) hands << listener.ssoId;
    }
    // The default applies only when the capacity is absent; a sent 0 stays 0.
    const int capacity =
        room.capacity ? int(*room.capacity) : (kind == OfficeRoomKind::stage ? 24 : 6);
    return OfficeRoomEntity{
        room.id,      room.name.value_or(QString()),    kind,      capacity, present,
        std::nullopt, readTime(callStartText(room.id)), speakerId, hands};
  }

  // Words the place of an owner who is not in their own office, as the viewing member sees it: "In
  // your office", "With Ann" for Ann's office, "In Kitchen" for a shared room, or "Elsewhere" for
  // a room that no floor lists.
  QString where(const QString& roomId) const {
    const auto it = rooms_.constFind(roomId);
    if (it == rooms_.constEnd()) return QStringLiteral("Elsewhere");
    if (isPrivateOffice(*it)) {
      const QString owner = it->ownerSsoId.value_or(QString());
      if (owner == memberId_) return QStringLiteral("In your office");
      return QStringLiteral("With ") + person(owner).name;
    }
    return QStringLiteral("In ") + (it->name ? *it->name : QStringLiteral("a room"));
  }

  // Works out the state of one private office. Besides returning the entity it may record a
  // waiting knock in pending_, which is why it is not const.
  OfficeEntity office(const OfficeRoomApiDto& room) {
    const QString ownerId = room.ownerSsoId.value_or(QString());
    const bool mine = ownerId == memberId_;
    const OfficePersonEntity owner = person(ownerId);
    const QString title = mine ? kYourOffice : owner.name;
    QList<OfficePersonEntity> visitors;
    // Everyone in the room except its owner counts as a visitor.
    for (const auto& occupant : occupants(room.id))
      if (occupant.ssoId != ownerId) visitors << person(occupant.ssoId);
    const auto seat = seats_.constFind(ownerId);
    // An owner with no seat at all is not elsewhere; if online, they are shown as being in their
    // own office.
    const bool elsewhere = seat != seats_.constEnd() && *seat != room.id;

    const OfficeKnockApiDto* knock = nullptr;
    // The first incoming knock still waiting for this room is taken; later ones wait until a
    // following load.
    for (const auto& k : knocks_) {
      const QString state = k.state.value_or(QStringLiteral("waiting"));
      if (k.roomId == room.id && k.direction == QStringLiteral("incoming") &&
          state == QLatin1String("waiting")) {
        knock = &k;
        break;
      }
    }
    // The pair is knock id, then room id; answerAndReload relies on this order.
    if (knock) pending_.insert(room.id, {knock->id, room.id});

    OfficeEntity out{room.id, title, OfficeStatus::offline, mine, {}, {}, {}, {}, {}};
    // The member's own office is only away, mine or talking, because the viewer cannot be offline
    // or idle to themselves.
    if (mine) {
      if (elsewhere) {
        out.status = OfficeStatus::away;
        out.where = where(*seat);
      } else if (visitors.isEmpty()) {
        out.status = OfficeStatus::mine;
      } else {
        out.status = OfficeStatus::talking;
        out.visitor = visitors.first();
      }
    } else if (!online(ownerId)) {
      out.status = OfficeStatus::offline;
    } else if (elsewhere) {
      // The seat is looked up among all rooms, so the text can point to another floor.
      out.status = OfficeStatus::away;
      out.where = where(*seat);
    } else if (visitors.isEmpty() && level(ownerId) == QLatin1String("idle")) {
      // Idle is tested before do-not-disturb, so an idle owner with dnd set shows as idle.
      out.status = OfficeStatus::idle;
    } else if (visitors.isEmpty() &&
               (memberDnd(ownerId) || room.doorMode == QStringLiteral("dnd"))) {
      out.status = OfficeStatus::focus;
    } else if (visitors.isEmpty()) {
      out.status = OfficeStatus::inOffice;
    } else {
      out.status = OfficeStatus::talking;
      out.visitor = visitors.first();
    }
    // The owner is shown inside the room only in the states that place them there.
    if (out.status != OfficeStatus::offline && out.status != OfficeStatus::away)
      out.occupant = owner;
    // The knocker is shown on the member's own office alone. One without user data gets an empty
    // id and the name "Someone".
    if (mine && knock) {
      const auto& user = knock->knocker;
      out.knocker = person(user ? user->ssoId.value_or(QString()) : QString(), user);
      out.knockId = knock->id;
    }
    return out;
  }

  bool memberDnd(const QString& id) const {
    const auto it = members_.constFind(id);
    return it != members_.constEnd() && it->dnd.value_or(false);
  }

  // Gives one desk per private office, in position order. An offline owner leaves an empty desk
  // instead of none, so the number of desks matches the number of offices.
  OfficeFloorEntity floor(const OfficeFloorApiDto& floor, int place) const {
    QList<OfficeDeskEntity> desks;
    for (const auto& room : sortedByPosition(listOf(floor.rooms))) {
      if (!isPrivateOffice(room)) continue;
      const QString ownerId = room.ownerSsoId.value_or(QString());
      if (!online(ownerId)) {
        desks << OfficeDeskEntity{};
        continue;
      }
      const auto seat = seats_.constFind(ownerId);
      // Live means that the room where the owner sits, their own or another, has a call whose
      // start time can be read.
      const bool live = seat != seats_.constEnd() && readTime(callStartText(*seat)).has_value();
      desks << OfficeDeskEntity{person(ownerId), live};
    }
    return OfficeFloorEntity{floor.id, floorName(floor, place), desks};
  }

  QString memberId_;
  const OfficeDetailApiDto& detail_;
  const OfficePresenceApiDto& presence_;
  const QList<OfficeKnockApiDto>& knocks_;
  OfficeRepositoryImpl::PendingKnocks& pending_;
  // Presence entries by person id; a repeated id keeps the last entry.
  QHash<QString, OfficeMemberApiDto> members_;
  QHash<QString, OfficeRoomApiDto> rooms_;
  // Person id to the id of the room they occupy.
  QHash<QString, QString> seats_;
};

const Json* objectAt(const Json& object, const char* key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_object() ? &*it : nullptr;
}
}  // namespace

// Maps a knock outside the lobby, where no presence is at hand: the idle mark is always false, and
// a knocker without an id is left empty, unlike in the lobby.
OfficeKnockEntity officeKnockFrom(const OfficeKnockApiDto& dto) {
  std::optional<OfficePersonEntity> knocker;
  if (dto.knocker && dto.knocker->ssoId) {
    QString name = dto.knocker->name();
    if (name.isEmpty()) name = kSomeone;
    std::optional<QString> photo;
    if (dto.knocker->photo) photo = dto.knocker->photo->url;
    knocker = OfficePersonEntity{*dto.knocker->ssoId, name, photo, false};
  }
  return OfficeKnockEntity{dto.id, dto.roomId, officeKnockStateFrom(dto.state), knocker,
                           dto.direction == QStringLiteral("incoming")};
}

// The mapper lives only for this expression, so its references to the arguments stay valid.
OfficeLobbyEntity mapOfficeLobby(const QString& memberId, const OfficeDetailApiDto& detail,
                                 const OfficePresenceApiDto& presence,
                                 const QList<OfficeKnockApiDto>& knocks,
                                 const std::optional<QString>& floorId,
                                 OfficeRepositoryImpl::PendingKnocks& pending) {
  return LobbyMapper(memberId, detail, presence, knocks, pending).lobby(floorId);
}

// Stores the choice before the load starts. The floor is overwritten even when none is given,
// while the office is kept: after a call with floor F2 and office O1, a call with neither stays in
// O1 and picks the floor anew.
QCoro::Task<Either<OfficeLobbyEntity>> OfficeRepositoryImpl::getLobby(
    std::optional<QString> floorId, std::optional<QString> officeId) {
  floorId_ = std::move(floorId);
  if (officeId) officeId_ = std::move(officeId);
  return run(loadLobby());
}

QCoro::Task<OfficeLobbyEntity> OfficeRepositoryImpl::loadLobby() {
  // A reset (the member's end) may come while this read waits: what it read then is the old
  // member's, kept in no state of the new one, and what the reset cleared is never read again.
  const quint64 resets = resets_;
  QString memberId;
  if (memberId_) {
    memberId = *memberId_;
  } else {
    const OfficeMeApiDto me = co_await api_->getMe();
    memberId = me.user && me.user->ssoId ? *me.user->ssoId : QString();
    if (resets == resets_) memberId_ = memberId;
  }
  QList<OfficeApiDto> offices;
  if (offices_) {
    offices = *offices_;
  } else {
    // The sorted list is cached until a reset, so later loads do not ask for the offices again.
    const OfficeListApiDto list = co_await api_->getOffices();
    offices = sortedByPosition(listOf(list.results));
    if (resets == resets_) offices_ = offices;
  }
  QString officeId;
  // After a reset officeId_ may already hold the next member's choice, so an overtaken load picks
  // from its own list instead.
  if (officeId_ && resets == resets_) {
    officeId = *officeId_;
  } else {
    if (offices.isEmpty()) throw std::logic_error("No office in the workspace");
    const auto main = std::find_if(offices.begin(), offices.end(),
                                   [](const OfficeApiDto& o) { return o.isMain.value_or(false); });
    officeId = main != offices.end() ? main->id : offices.first().id;
    if (resets == resets_) officeId_ = officeId;
  }
  // The three reads run at the same time; all are awaited before any error is raised.
  auto detailTask = api_->getOffice(officeId);
  auto presenceTask = api_->getPresence(officeId);
  auto knocksTask = api_->getKnocks(officeId);
  std::optional<OfficeDetailApiDto> detail;
  std::optional<OfficePresenceApiDto> presence;
  QList<OfficeKnockApiDto> knocks;
  // Detail and presence are both required; their errors are collected so that a double failure
  // reports both.
  QStringList errors;
  try {
    detail = co_await std::move(detailTask);
  } catch (...) {
    errors << exceptionText(std::current_exception());
  }
  try {
    presence = co_await std::move(presenceTask);
  } catch (...) {
    errors << exceptionText(std::current_exception());
  }
  try {
    knocks = listOf((co_await std::move(knocksTask)).results);
  } catch (...) {
    // Without the knocks the lobby shows none and fills no pending knocks.
  }
  // The errors are joined as text, so an HTTP failure of these reads reaches the caller as
  // OtherFailure, without its status.
  if (!errors.isEmpty())
    throw std::runtime_error(
        ("ParallelWaitError: " + errors.join(QStringLiteral("; "))).toStdString());
  // An overtaken load writes its knocks into this local map, which is dropped on return, and
  // leaves the shared one alone.
  PendingKnocks overtaken;
  PendingKnocks& pending = resets == resets_ ? *pending_ : overtaken;
  // Both optionals hold a value here, because a failed read has thrown above.
  OfficeLobbyEntity lobby = mapOfficeLobby(memberId, *detail, *presence, knocks,
                                           resets == resets_ ? floorId_ : std::nullopt, pending);
  // All offices are listed, not just the loaded one, so that the member can switch between them.
  for (const auto& office : offices) {
    const QString name = office.name.value_or(QString()).trimmed();
    lobby.spaces << OfficeSpaceEntity{office.id, name.isEmpty() ? QStringLiteral("Office") : name};
  }
  co_return lobby;
}

namespace {
// Holds the service by shared pointer, so it stays alive while the answer is awaited.
QCoro::Task<OfficeRoomJoinEntity> joinAndRead(std::shared_ptr<OfficeApiService> api, QString roomId,
                                              bool video) {
  Json body = Json::object();
  body["video"] = video;
  body["client_type"] = std::string("desktop");
  Json answer = co_await api->joinRoom(roomId, std::move(body));
  if (!answer.is_object()) throw JsonTypeError("the join answer is not an object");
  // The state "seated" gives an entity without a call. An answer with another state or none must
  // read as a call session, else the error becomes a failure in run.
  const auto state = answer.find("state");
  if (state != answer.end() && state->is_string() && state->get<std::string>() == "seated")
    co_return OfficeRoomJoinEntity{};
  co_return OfficeRoomJoinEntity{CallSessionApiDto::takeFrom(answer).toEntity()};
}

QCoro::Task<OfficeKnockEntity> knockAndRead(std::shared_ptr<OfficeApiService> api, QString roomId) {
  const OfficeKnockApiDto answer = co_await api->knock(roomId, Json::object());
  co_return officeKnockFrom(answer);
}
}  // namespace

QCoro::Task<Either<OfficeRoomJoinEntity>> OfficeRepositoryImpl::joinRoom(QString roomId,
                                                                         bool video) {
  return run(joinAndRead(api_, std::move(roomId), video));
}

QCoro::Task<Either<OfficeKnockEntity>> OfficeRepositoryImpl::knock(QString roomId) {
  return run(knockAndRead(api_, std::move(roomId)));
}

// The service takes the room first and the knock second, the reverse of this method.
QCoro::Task<Either<void>> OfficeRepositoryImpl::cancelKnock(QString knockId, QString roomId) {
  return run(api_->cancelKnock(std::move(roomId), std::move(knockId)));
}

// Answers first and reloads after, so the returned lobby reflects the answer. If the answer fails,
// the exception skips the reload. Without a pair it only reloads.
QCoro::Task<OfficeLobbyEntity> OfficeRepositoryImpl::answerAndReload(
    std::optional<std::pair<QString, QString>> pair, bool admit) {
  if (pair) {
    if (admit)
      co_await api_->admitKnock(pair->second, pair->first);
    else
      co_await api_->declineKnock(pair->second, pair->first);
  }
  co_return co_await loadLobby();
}

// A given knockId wins; otherwise the knock recorded for the room by the last mapping is used.
// With neither, nothing is answered and the caller gets a fresh lobby. The pair is copied out
// before the reload clears the map.
QCoro::Task<Either<OfficeLobbyEntity>> OfficeRepositoryImpl::answerKnock(
    bool admit, std::optional<QString> knockId, QString roomId) {
  std::optional<std::pair<QString, QString>> pair;
  if (knockId)
    pair = std::pair(*knockId, roomId);
  else if (pending_->contains(roomId))
    pair = pending_->value(roomId);
  return run(answerAndReload(std::move(pair), admit));
}

// Reads a realtime payload and gives nothing for other events or incomplete data, so a caller can
// pass it events of any kind.
std::optional<OfficeKnockEventEntity> OfficeRepositoryImpl::parseKnockEvent(
    const Json& payload) const {
  if (!payload.is_object()) return std::nullopt;
  const auto event = payload.find("event");
  if (event == payload.end() || !event->is_string()) return std::nullopt;
  const std::string name = event->get<std::string>();
  if (name != "room.knock" && name != "room.knock.updated") return std::nullopt;
  const Json* data = objectAt(payload, "data");
  if (!data) return std::nullopt;
  // The knock may be nested under "knock" or be the data object itself; both {"knock": {"id":
  // "k1"}} and {"id": "k1"} are accepted.
  const Json* knock = objectAt(*data, "knock");
  if (!knock) knock = data;
  const auto id = knock->find("id");
  const auto room = knock->find("room_id");
  // Missing or null ids are dropped without a log line; an id of the wrong type gets past this
  // test, makes fromJson throw and is logged below.
  if (id == knock->end() || id->is_null() || room == knock->end() || room->is_null())
    return std::nullopt;
  try {
    // The flag is true for a new knock and false for an update.
    return OfficeKnockEventEntity{officeKnockFrom(OfficeKnockApiDto::fromJson(*knock)),
                                  name == "room.knock"};
  } catch (const std::exception& e) {
    consoleLog(QStringLiteral("office knock event unreadable ") + QString::fromUtf8(e.what()));
    return std::nullopt;
  }
}

// The callback captures this, so the object must stay at its address while the registration lives.
// pending must not be null, since it is dereferenced without a test.
OfficeRepositoryImpl::OfficeRepositoryImpl(std::shared_ptr<OfficeApiService> api,
                                           std::shared_ptr<PendingKnocks> pending)
    : api_(std::move(api)),
      pending_(std::move(pending)),
      memberEnd_(MemberLifetime::instance().add(QStringLiteral("office"),
                                                [this](MemberEnd) { reset(); })) {}

// Raising the counter tells loads still waiting that their results belong to the previous member.
// The map is cleared in place, not replaced, so other holders of the pointer see it empty too.
void OfficeRepositoryImpl::reset() {
  ++resets_;
  memberId_.reset();
  offices_.reset();
  officeId_.reset();
  floorId_.reset();
  pending_->clear();
}
