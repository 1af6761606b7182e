#include "office_data/office_dtos.h"

namespace {
constexpr auto kThrow = JsonFields::OnError::Throw;

JsonFields fieldsOf(const Json& json, const char* what) {
  return JsonFields(requireJsonObject(json, what), QString::fromLatin1(what), kThrow);
}

Json opt(const std::optional<QString>& v) { return v ? Json(toStd(*v)) : Json(nullptr); }
Json opt(const std::optional<bool>& v) { return v ? Json(*v) : Json(nullptr); }
Json opt(const std::optional<qint64>& v) { return v ? Json(*v) : Json(nullptr); }
template <class T>
Json opt(const std::optional<T>& v) {
  return v ? v->toJson() : Json(nullptr);
}
template <class T>
Json listJson(const ReadOnlyList<T>& items) {
  Json out = Json::array();
  for (const auto& item : items) {
    if constexpr (std::is_same_v<T, QString>) {
      out.push_back(toStd(item));
    } else {
      out.push_back(item.toJson());
    }
  }
  return out;
}
template <class T>
Json opt(const std::optional<ReadOnlyList<T>>& v) {
  return v ? listJson(*v) : Json(nullptr);
}

template <class T>
std::optional<ReadOnlyList<T>> objects(JsonFields& f, const char* key) {
  auto list = f.optObjectList<T>(key, [](const Json& item) { return T::fromJson(item); });
  if (!list) return std::nullopt;
  return ReadOnlyList<T>(std::move(*list));
}

template <class T>
std::optional<T> nested(JsonFields& f, const char* key) {
  auto object = f.optObject(key);
  if (!object) return std::nullopt;
  return T::fromJson(*object);
}

// A JSON object's values read one by one; none when the key is missing or null.
template <class V, class Read>
std::optional<ReadOnlyMap<QString, V>> mapOf(JsonFields& f, const char* key, Read read) {
  auto object = f.optObject(key);
  if (!object) return std::nullopt;
  QList<std::pair<QString, V>> entries;
  for (const auto& [k, value] : object->items()) entries.append({fromStd(k), read(k, value)});
  return ReadOnlyMap<QString, V>(std::move(entries));
}

[[noreturn]] void wrongValue(const char* map, const std::string& key, const Json& value,
                             const char* wanted) {
  throw JsonTypeError(
      QStringLiteral("%1.%2: %3, not %4")
          .arg(QLatin1String(map), fromStd(key), jsonTypeName(value), QLatin1String(wanted))
          .toStdString());
}

template <class K, class V>
Json mapJson(const std::optional<ReadOnlyMap<K, V>>& map, std::function<Json(const V&)> write) {
  if (!map) return nullptr;
  Json out = Json::object();
  for (const auto& [k, v] : *map) out[toStd(k)] = write(v);
  return out;
}
}  // namespace

OfficePhotoApiDto OfficePhotoApiDto::fromJson(const Json& json) {
  auto f = fieldsOf(json, "office photo");
  return OfficePhotoApiDto{f.optString("url")};
}
Json OfficePhotoApiDto::toJson() const { return Json{{"url", opt(url)}}; }

OfficeUserApiDto OfficeUserApiDto::fromJson(const Json& json) {
  auto f = fieldsOf(json, "office user");
  OfficeUserApiDto d;
  d.ssoId = f.optString("sso_id");
  d.firstName = f.optString("first_name");
  d.lastName = f.optString("last_name");
  d.displayName = f.optString("display_name");
  d.photo = nested<OfficePhotoApiDto>(f, "photo");
  return d;
}
Json OfficeUserApiDto::toJson() const {
  return Json{{"sso_id", opt(ssoId)},
              {"first_name", opt(firstName)},
              {"last_name", opt(lastName)},
              {"display_name", opt(displayName)},
              {"photo", opt(photo)}};
}
QString OfficeUserApiDto::name() const {
  const QString display = displayName.value_or(QString()).trimmed();
  if (!display.isEmpty()) return display;
  return (firstName.value_or(QString()) + ' ' + lastName.value_or(QString())).trimmed();
}

OfficeMeApiDto OfficeMeApiDto::fromJson(const Json& json) {
  auto f = fieldsOf(json, "office me");
  return OfficeMeApiDto{nested<OfficeUserApiDto>(f, "user")};
}
Json OfficeMeApiDto::toJson() const { return Json{{"user", opt(user)}}; }

OfficeApiDto OfficeApiDto::fromJson(const Json& json) {
  auto f = fieldsOf(json, "office");
  OfficeApiDto d;
  d.id = f.string("id");
  d.name = f.optString("name");
  d.isMain = f.optBoolean("is_main");
  d.position = f.optTruncatedInteger("position");
  return d;
}
Json OfficeApiDto::toJson() const {
  return Json{{"id", toStd(id)},
              {"name", opt(name)},
              {"is_main", opt(isMain)},
              {"position", opt(position)}};
}

OfficeListApiDto OfficeListApiDto::fromJson(const Json& json) {
  auto f = fieldsOf(json, "office list");
  return OfficeListApiDto{objects<OfficeApiDto>(f, "results")};
}
Json OfficeListApiDto::toJson() const { return Json{{"results", opt(results)}}; }

OfficeRoomApiDto OfficeRoomApiDto::fromJson(const Json& json) {
  auto f = fieldsOf(json, "office room");
  OfficeRoomApiDto d;
  d.id = f.string("id");
  d.name = f.optString("name");
  d.roomType = f.optString("room_type");
  d.ownerSsoId = f.optString("owner_sso_id");
  d.doorMode = f.optString("door_mode");
  d.capacity = f.optTruncatedInteger("capacity");
  d.position = f.optTruncatedInteger("position");
  d.layoutCols = f.optTruncatedInteger("layout_cols");
  d.layoutRows = f.optTruncatedInteger("layout_rows");
  return d;
}
Json OfficeRoomApiDto::toJson() const {
  return Json{{"id", toStd(id)},
              {"name", opt(name)},
              {"room_type", opt(roomType)},
              {"owner_sso_id", opt(ownerSsoId)},
              {"door_mode", opt(doorMode)},
              {"capacity", opt(capacity)},
              {"position", opt(position)},
              {"layout_cols", opt(layoutCols)},
              {"layout_rows", opt(layoutRows)}};
}

OfficeFloorApiDto OfficeFloorApiDto::fromJson(const Json& json) {
  auto f = fieldsOf(json, "office floor");
  OfficeFloorApiDto d;
  d.id = f.string("id");
  d.name = f.optString("name");
  d.isDefault = f.optBoolean("is_default");
  d.position = f.optTruncatedInteger("position");
  d.rooms = objects<OfficeRoomApiDto>(f, "rooms");
  return d;
}
Json OfficeFloorApiDto::toJson() const {
  return Json{{"id", toStd(id)},
              {"name", opt(name)},
              {"is_default", opt(isDefault)},
              {"position", opt(position)},
              {"rooms", opt(rooms)}};
}

OfficeDetailApiDto OfficeDetailApiDto::fromJson(const Json& json) {
  auto f = fieldsOf(json, "office detail");
  OfficeDetailApiDto d;
  d.id = f.string("id");
  d.name = f.optString("name");
  d.floors = objects<OfficeFloorApiDto>(f, "floors");
  return d;
}
Json OfficeDetailApiDto::toJson() const {
  return Json{{"id", toStd(id)}, {"name", opt(name)}, {"floors", opt(floors)}};
}

OfficeStatusApiDto OfficeStatusApiDto::fromJson(const Json& json) {
  auto f = fieldsOf(json, "office status");
  return OfficeStatusApiDto{f.optString("text"), f.optString("emoji")};
}
Json OfficeStatusApiDto::toJson() const { return Json{{"text", opt(text)}, {"emoji", opt(emoji)}}; }

OfficeMemberApiDto OfficeMemberApiDto::fromJson(const Json& json) {
  auto f = fieldsOf(json, "office member");
  OfficeMemberApiDto d;
  d.ssoId = f.string("sso_id");
  d.user = nested<OfficeUserApiDto>(f, "user");
  d.online = f.optBoolean("online");
  d.level = f.optString("level");
  d.dnd = f.optBoolean("dnd");
  d.status = nested<OfficeStatusApiDto>(f, "status");
  return d;
}
Json OfficeMemberApiDto::toJson() const {
  return Json{{"sso_id", toStd(ssoId)}, {"user", opt(user)}, {"online", opt(online)},
              {"level", opt(level)},    {"dnd", opt(dnd)},   {"status", opt(status)}};
}

OfficeOccupantApiDto OfficeOccupantApiDto::fromJson(const Json& json) {
  auto f = fieldsOf(json, "office occupant");
  return OfficeOccupantApiDto{f.string("sso_id"), f.optBoolean("in_call")};
}
Json OfficeOccupantApiDto::toJson() const {
  return Json{{"sso_id", toStd(ssoId)}, {"in_call", opt(inCall)}};
}

OfficeStageListenerApiDto OfficeStageListenerApiDto::fromJson(const Json& json) {
  auto f = fieldsOf(json, "office stage listener");
  return OfficeStageListenerApiDto{f.string("sso_id"), f.optString("hand_raised_at")};
}
Json OfficeStageListenerApiDto::toJson() const {
  return Json{{"sso_id", toStd(ssoId)}, {"hand_raised_at", opt(handRaisedAt)}};
}

OfficeStageApiDto OfficeStageApiDto::fromJson(const Json& json) {
  auto f = fieldsOf(json, "office stage");
  OfficeStageApiDto d;
  if (auto speakers = f.optStringList("speakers")) d.speakers = ReadOnlyList<QString>(*speakers);
  d.listeners = objects<OfficeStageListenerApiDto>(f, "listeners");
  return d;
}
Json OfficeStageApiDto::toJson() const {
  return Json{{"speakers", opt(speakers)}, {"listeners", opt(listeners)}};
}

OfficePresenceApiDto OfficePresenceApiDto::fromJson(const Json& json) {
  auto f = fieldsOf(json, "office presence");
  OfficePresenceApiDto d;
  d.members = objects<OfficeMemberApiDto>(f, "members");
  d.occupancy = mapOf<ReadOnlyList<OfficeOccupantApiDto>>(
      f, "occupancy", [](const std::string& key, const Json& value) {
        if (!value.is_array()) wrongValue("occupancy", key, value, "an array");
        QList<OfficeOccupantApiDto> people;
        for (const auto& item : value) {
          if (!item.is_object()) wrongValue("occupancy", key, item, "an object");
          people << OfficeOccupantApiDto::fromJson(item);
        }
        return ReadOnlyList<OfficeOccupantApiDto>(std::move(people));
      });
  d.stages = mapOf<OfficeStageApiDto>(f, "stages", [](const std::string& key, const Json& value) {
    if (!value.is_object()) wrongValue("stages", key, value, "an object");
    return OfficeStageApiDto::fromJson(value);
  });
  d.callStartedAt =
      mapOf<QString>(f, "call_started_at", [](const std::string& key, const Json& value) {
        if (!value.is_string()) wrongValue("call_started_at", key, value, "a string");
        return fromStd(value.get<std::string>());
      });
  return d;
}
Json OfficePresenceApiDto::toJson() const {
  return Json{
      {"members", opt(members)},
      {"occupancy", mapJson<QString, ReadOnlyList<OfficeOccupantApiDto>>(
                        occupancy, [](const auto& people) { return listJson(people); })},
      {"stages",
       mapJson<QString, OfficeStageApiDto>(stages, [](const auto& s) { return s.toJson(); })},
      {"call_started_at",
       mapJson<QString, QString>(callStartedAt, [](const QString& t) { return Json(toStd(t)); })}};
}

OfficeKnockApiDto OfficeKnockApiDto::fromJson(const Json& json) {
  auto f = fieldsOf(json, "office knock");
  OfficeKnockApiDto d;
  d.id = f.string("id");
  d.roomId = f.string("room_id");
  d.knocker = nested<OfficeUserApiDto>(f, "knocker");
  d.state = f.optString("state");
  d.direction = f.optString("direction");
  return d;
}
Json OfficeKnockApiDto::toJson() const {
  return Json{{"id", toStd(id)},
              {"room_id", toStd(roomId)},
              {"knocker", opt(knocker)},
              {"state", opt(state)},
              {"direction", opt(direction)}};
}

OfficeKnockListApiDto OfficeKnockListApiDto::fromJson(const Json& json) {
  auto f = fieldsOf(json, "office knock list");
  return OfficeKnockListApiDto{objects<OfficeKnockApiDto>(f, "results")};
}
Json OfficeKnockListApiDto::toJson() const { return Json{{"results", opt(results)}}; }
