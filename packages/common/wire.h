#pragma once
// Transfer objects described once. A transfer object lists its wire fields in one table (member,
// wire key, how the value is read) and the one reader and writer here serve every object:
//
//   struct OfficeApiDto {
//     QString id;
//     std::optional<QString> name;
//     std::optional<qint64> position;
//     TARVO_WIRE_STRICT_VALUE(OfficeApiDto, "office",
//                             (id, "id"), (name, "name"), (position, "position", wire::truncated))
//   };
//   TARVO_WIRE_IO(OfficeApiDto)  // in the package's .cpp: fromJson and toJson
//
// TARVO_WIRE_VALUE and TARVO_WIRE_STRICT_VALUE make the object a value type (TARVO_VALUE,
// TARVO_STRICT_VALUE) of the table's members, so equality, hashing and the text form can never
// miss a field the wire carries. TARVO_WIRE alone gives the table for an object that is a value
// type of other fields too. An object whose first rows are another's (the same fields, wire keys
// and rules) derives from it and says TARVO_WIRE_EXTENDS(Class, Base, context, own rows...).
//
// Adding a field is one member and one row. Reading is strict by default: a present value of
// another type throws JsonTypeError naming the object and the field, a required member (not an
// optional: a text, number, flag, object or list of objects) that is missing or null throws too,
// and a missing or null optional reads as none. A row's third word changes how its value is read:
//   wire::truncated      any JSON number, its fraction cut off toward zero (2.7 reads as 2);
//   wire::lenient        a value of another type reads as none, never an error;
//   wire::orDefault(v)   a required member that reads as `v` when missing or null;
//   wire::orEmpty        a required member (a list, a text) that reads as empty when missing or
//   null; wire::reading(r)     the package's own reader `r(JsonFields&, key)`, written the usual
//   way; wire::custom(r, w)   the package's own reader and writer `w(member)`, for a wire form no
//                        rule fits;
//   wire::photo(forms)   a picture's address, in the forms its service sends (PhotoForms below).
// Writing gives every key, in the table's order (the order several services rely on), with null
// for a missing optional.
//
// The reader and writer are templates instantiated only where TARVO_WIRE_IO stands, so a header
// full of transfer objects costs its includers nothing.
//
// The pages of a listing take one of the page forms of common/wire_page.h instead of a table.
#include "common/json.h"
#include "common/value_type.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace wire {

struct Strict {};
struct Truncated {};
struct Lenient {};
struct OrEmpty {};
template <class V>
struct OrDefault {
  V value;
};
template <class Read>
struct Reading {
  Read read;
};
template <class Read, class Write>
struct Custom {
  Read read;
  Write write;
};

inline constexpr Strict strict{};
inline constexpr Truncated truncated{};
inline constexpr Lenient lenient{};
inline constexpr OrEmpty orEmpty{};
template <class V>
constexpr OrDefault<V> orDefault(V value) {
  return {value};
}
template <class Read>
constexpr Reading<Read> reading(Read read) {
  return {read};
}
template <class Read, class Write>
constexpr Custom<Read, Write> custom(Read read, Write write) {
  return {read, write};
}

// A picture, as the services send one: null (none); a text, its address; an object holding its
// address under one key (a service that names pictures by number also sends the object's "id"
// and always its address); or a bare whole number, the id of a picture with no address. Each
// service says which of these forms it sends. A strict service's texts are taken as sent, and any
// other value is refused (JsonTypeError naming the field, or the object's field as
// "<context>.<key>"); for a lenient one, an empty or unusable value is no address, never an error.
struct PhotoForms {
  const char* addressKey = "url";  // the object's key of the address
  bool text = true;                // a bare text is the address
  bool identifier = false;         // a bare whole number, or the object's "id"
  bool strict = false;
};
struct Photo {
  std::optional<qint64> id;
  std::optional<QString> address;
  bool operator==(const Photo&) const = default;
};
// None for no picture, and for a picture with neither an id nor an address.
std::optional<Photo> readPhoto(JsonFields& f, const char* key, const PhotoForms& forms);

// The row rule of a picture kept as its address (std::optional<QString>), written back as the text.
struct PhotoAddress {
  PhotoForms forms;
  std::optional<QString> read(JsonFields& f, const char* key) const {
    auto photo = readPhoto(f, key, forms);
    return photo ? photo->address : std::nullopt;
  }
};
constexpr PhotoAddress photo(PhotoForms forms) { return {forms}; }

template <class C, class M, class Rule>
struct Field {
  const char* key;
  M C::*member;
  Rule rule;
};

// `member` may be one a base of C declares (a row a derived object takes over from its base).
template <class C, class M, class Owner, class Rule = Strict>
requires std::is_base_of_v<Owner, C>
constexpr Field<C, M, Rule> field(const char* key, M Owner::*member, Rule rule = {}) {
  return {key, member, rule};
}

template <class T>
concept Described = requires {
  T::template wireFields<T>();
};

namespace detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct ListOf {
  static constexpr bool value = false;
  using Item = void;
};
template <class T>
struct ListOf<QList<T>> {
  static constexpr bool value = true;
  using Item = T;
};
template <class T>
struct ListOf<ReadOnlyList<T>> {
  static constexpr bool value = true;
  using Item = T;
};
template <class T>
struct MapOf {
  static constexpr bool value = false;
  using Value = void;
};
template <class V>
struct MapOf<ReadOnlyMap<QString, V>> {
  static constexpr bool value = true;
  using Value = V;
};

template <class T>
concept HasReader = requires(const Json& j) {
  { T::fromJson(j) } -> std::same_as<T>;
};
template <class T>
concept HasWriter = requires(const T& v) {
  { v.toJson() } -> std::convertible_to<Json>;
};

template <class>
inline constexpr bool kUnsupported = false;

[[noreturn]] void wrongEntry(const char* map, const std::string& key, const Json& value,
                             const char* wanted);

// One entry of a JSON object read as a map: a text, an object or a list of objects.
template <class V>
V readEntry(const char* map, const std::string& key, const Json& value) {
  if constexpr (std::is_same_v<V, QString>) {
    if (!value.is_string()) wrongEntry(map, key, value, "a string");
    return fromStd(value.get<std::string>());
  } else if constexpr (ListOf<V>::value) {
    using Item = typename ListOf<V>::Item;
    if (!value.is_array()) wrongEntry(map, key, value, "an array");
    QList<Item> items;
    items.reserve(qsizetype(value.size()));
    for (const auto& item : value) {
      if (!item.is_object()) wrongEntry(map, key, item, "an object");
      items.append(Item::fromJson(item));
    }
    return V(std::move(items));
  } else if constexpr (HasReader<V>) {
    if (!value.is_object()) wrongEntry(map, key, value, "an object");
    return V::fromJson(value);
  } else {
    static_assert(kUnsupported<V>, "no wire reading for this map value");
  }
}

// A present value of a required member, read by its type.
template <class M>
M readRequired(JsonFields& f, const char* key, Strict) {
  if constexpr (std::is_same_v<M, QString>) {
    return f.string(key);
  } else if constexpr (std::is_same_v<M, bool>) {
    return f.boolean(key);
  } else if constexpr (std::is_same_v<M, qint64>) {
    return f.integer(key);
  } else if constexpr (std::is_same_v<M, double>) {
    return f.number(key);
  } else if constexpr (ListOf<M>::value && HasReader<typename ListOf<M>::Item>) {
    using Item = typename ListOf<M>::Item;
    QList<Item> items;
    for (const auto& item : f.array(key)) items.append(Item::fromJson(item));
    return M(std::move(items));
  } else if constexpr (HasReader<M>) {
    return M::fromJson(f.value(key));
  } else {
    static_assert(kUnsupported<M>, "no strict wire reading for this required member");
  }
}
template <class M>
M readRequired(JsonFields& f, const char* key, Truncated) {
  static_assert(std::is_same_v<M, qint64>, "only integers are read truncated");
  return f.truncatedInteger(key);
}

// A member that may be missing: none for a missing key or null.
template <class V>
std::optional<V> readOptional(JsonFields& f, const char* key, Strict) {
  if constexpr (std::is_same_v<V, QString>) {
    return f.optString(key);
  } else if constexpr (std::is_same_v<V, bool>) {
    return f.optBoolean(key);
  } else if constexpr (std::is_same_v<V, qint64>) {
    return f.optInteger(key);
  } else if constexpr (std::is_same_v<V, double>) {
    return f.optNumber(key);
  } else if constexpr (std::is_same_v<V, Json>) {
    if (!f.has(key)) return std::nullopt;
    return f.value(key);
  } else if constexpr (std::is_same_v<V, QStringList>) {
    return f.optStringList(key);
  } else if constexpr (ListOf<V>::value && std::is_same_v<typename ListOf<V>::Item, QString>) {
    auto texts = f.optStringList(key);
    if (!texts) return std::nullopt;
    return V(QList<QString>(std::move(*texts)));
  } else if constexpr (ListOf<V>::value) {
    using Item = typename ListOf<V>::Item;
    auto items = f.optObjectList<Item>(key, [](const Json& item) { return Item::fromJson(item); });
    if (!items) return std::nullopt;
    return V(std::move(*items));
  } else if constexpr (MapOf<V>::value) {
    using Value = typename MapOf<V>::Value;
    auto object = f.optObject(key);
    if (!object) return std::nullopt;
    QList<std::pair<QString, Value>> entries;
    for (const auto& [k, value] : object->items())
      entries.append({fromStd(k), readEntry<Value>(key, k, value)});
    return V(std::move(entries));
  } else if constexpr (HasReader<V>) {
    auto object = f.optObject(key);
    if (!object) return std::nullopt;
    return V::fromJson(*object);
  } else {
    static_assert(kUnsupported<V>, "no strict wire reading for this optional member");
  }
}
template <class V>
std::optional<V> readOptional(JsonFields& f, const char* key, Truncated) {
  static_assert(std::is_same_v<V, qint64>, "only integers are read truncated");
  return f.optTruncatedInteger(key);
}
template <class V>
std::optional<V> readOptional(JsonFields& f, const char* key, Lenient) {
  if constexpr (std::is_same_v<V, QString>) {
    return f.lenientString(key);
  } else if constexpr (std::is_same_v<V, qint64>) {
    return f.lenientInteger(key);
  } else {
    static_assert(kUnsupported<V>, "only texts and integers are read leniently");
  }
}

template <class M, class Rule>
void readField(JsonFields& f, const char* key, M& out, const Rule& rule) {
  if constexpr (requires { rule.read(f, key); }) {
    out = rule.read(f, key);
  } else if constexpr (requires { rule.value; }) {
    out = readOptional<M>(f, key, strict).value_or(rule.value);
  } else if constexpr (std::is_same_v<Rule, OrEmpty>) {
    out = readOptional<M>(f, key, strict).value_or(M());
  } else if constexpr (IsOptional<M>::value) {
    out = readOptional<typename M::value_type>(f, key, rule);
  } else {
    out = readRequired<M>(f, key, rule);
  }
}

template <class M>
Json writeValue(const M& value) {
  if constexpr (std::is_same_v<M, QString>) {
    return toStd(value);
  } else if constexpr (std::is_same_v<M, bool> || std::is_same_v<M, qint64> ||
                       std::is_same_v<M, double> || std::is_same_v<M, Json>) {
    return value;
  } else if constexpr (IsOptional<M>::value) {
    return value ? writeValue(*value) : Json(nullptr);
  } else if constexpr (std::is_same_v<M, QStringList> || ListOf<M>::value) {
    Json out = Json::array();
    for (const auto& item : value) out.push_back(writeValue(item));
    return out;
  } else if constexpr (MapOf<M>::value) {
    Json out = Json::object();
    for (const auto& [k, v] : value) out[toStd(k)] = writeValue(v);
    return out;
  } else if constexpr (HasWriter<M>) {
    return value.toJson();
  } else {
    static_assert(kUnsupported<M>, "no wire writing for this member");
  }
}

template <class M, class Rule>
Json writeField(const M& value, const Rule& rule) {
  if constexpr (requires { rule.write(value); }) {
    return rule.write(value);
  } else {
    return writeValue(value);
  }
}

}  // namespace detail

// The object read from `json`; throws JsonTypeError on the first field that breaks its rule.
template <Described T>
T read(const Json& json) {
  JsonFields f(json, QString::fromLatin1(T::wireContext), JsonFields::OnError::Throw);
  T out{};
  std::apply(
      [&](const auto&... fields) {
        (detail::readField(f, fields.key, out.*fields.member, fields.rule), ...);
      },
      T::template wireFields<T>());
  return out;
}

// Every field of the table, in its order.
template <Described T>
Json write(const T& value) {
  Json out = Json::object();
  std::apply(
      [&](const auto&... fields) {
        ((out[fields.key] = detail::writeField(value.*fields.member, fields.rule)), ...);
      },
      T::template wireFields<T>());
  return out;
}

}  // namespace wire

#define TARVO_WIRE_FIELD(member, key, ...) \
  ::wire::field<Self>(key, &Self::member __VA_OPT__(, __VA_ARGS__))
#define TARVO_WIRE_ROW(row) TARVO_WIRE_FIELD row,

// The table of a transfer object's wire fields, and its reader and writer's declarations.
// `context` names the object in error messages.
#define TARVO_WIRE(Class, context, ...)               \
  static constexpr const char* wireContext = context; \
  TARVO_WIRE_FIELDS(Class, __VA_ARGS__)               \
  static Class fromJson(const Json& json);            \
  Json toJson() const;

// The table alone, for a form that others take their reader and writer from (common/wire_page.h).
#define TARVO_WIRE_FIELDS(Class, ...)                               \
  template <class Self = Class>                                     \
  static constexpr auto wireFields() {                              \
    return std::tuple{TARVO_FOR_EACH(TARVO_WIRE_ROW, __VA_ARGS__)}; \
  }

// The members the rows name, in the table's order: `id, name, position`.
#define TARVO_WIRE_ROW_MEMBER(member, ...) member
#define TARVO_WIRE_MEMBERS(...) __VA_OPT__(TARVO_EXPAND(TARVO_WIRE_MEMBERS_HELPER(__VA_ARGS__)))
#define TARVO_WIRE_MEMBERS_HELPER(row, ...) \
  TARVO_WIRE_ROW_MEMBER row __VA_OPT__(, TARVO_WIRE_MEMBERS_AGAIN TARVO_PARENS(__VA_ARGS__))
#define TARVO_WIRE_MEMBERS_AGAIN() TARVO_WIRE_MEMBERS_HELPER

// The table, and the value type of its members.
#define TARVO_WIRE_VALUE(Class, context, ...)         \
  TARVO_VALUE(Class, TARVO_WIRE_MEMBERS(__VA_ARGS__)) \
  TARVO_WIRE(Class, context, __VA_ARGS__)
#define TARVO_WIRE_STRICT_VALUE(Class, context, ...)         \
  TARVO_STRICT_VALUE(Class, TARVO_WIRE_MEMBERS(__VA_ARGS__)) \
  TARVO_WIRE(Class, context, __VA_ARGS__)

// The table of an object that extends a described base: the base's rows first, in its order,
// then the object's own. Its reader and writer are the object's own (its context names errors).
#define TARVO_WIRE_EXTENDS(Class, Base, context, ...)                               \
  static constexpr const char* wireContext = context;                               \
  template <class Self = Class>                                                     \
  static constexpr auto wireFields() {                                              \
    return std::tuple_cat(Base::template wireFields<Self>(),                        \
                          std::tuple{TARVO_FOR_EACH(TARVO_WIRE_ROW, __VA_ARGS__)}); \
  }                                                                                 \
  static Class fromJson(const Json& json);                                          \
  Json toJson() const;

// The reader and writer of a described object; put in exactly one source file.
#define TARVO_WIRE_IO(Class)                                                    \
  Class Class::fromJson(const Json& json) { return ::wire::read<Class>(json); } \
  Json Class::toJson() const { return ::wire::write(*this); }
