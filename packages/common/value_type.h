#pragma once
// Immutable value types (entities, transfer objects, view models) share one mechanism instead of
// hand-written boilerplate:
//
//   struct App {
//     QString name;
//     QString appToken;
//     TARVO_VALUE(App, name, appToken)
//   };
//
// gives member-wise equality, the text form "App(name: chat, appToken: ...)" and copy-with:
// `app.copyWith(&App::name, QStringLiteral("crm"))`.
#include "common/json.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <concepts>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <vector>

#define TARVO_PARENS ()
#define TARVO_EXPAND(...) TARVO_EXPAND3(TARVO_EXPAND3(TARVO_EXPAND3(TARVO_EXPAND3(__VA_ARGS__))))
#define TARVO_EXPAND3(...) TARVO_EXPAND2(TARVO_EXPAND2(TARVO_EXPAND2(TARVO_EXPAND2(__VA_ARGS__))))
#define TARVO_EXPAND2(...) TARVO_EXPAND1(TARVO_EXPAND1(TARVO_EXPAND1(TARVO_EXPAND1(__VA_ARGS__))))
#define TARVO_EXPAND1(...) __VA_ARGS__
#define TARVO_FOR_EACH(macro, ...) \
  __VA_OPT__(TARVO_EXPAND(TARVO_FOR_EACH_HELPER(macro, __VA_ARGS__)))
#define TARVO_FOR_EACH_HELPER(macro, a1, ...) \
  macro(a1) __VA_OPT__(TARVO_FOR_EACH_AGAIN TARVO_PARENS(macro, __VA_ARGS__))
#define TARVO_FOR_EACH_AGAIN() TARVO_FOR_EACH_HELPER
#define TARVO_FIELD_NAME(field) #field,
// `self.a, self.b, ...`: the fields read through a name that depends on a template parameter.
#define TARVO_SELF_FIELDS(...) __VA_OPT__(TARVO_EXPAND(TARVO_SELF_FIELDS_HELPER(__VA_ARGS__)))
#define TARVO_SELF_FIELDS_HELPER(a1, ...) \
  self.a1 __VA_OPT__(, TARVO_SELF_FIELDS_AGAIN TARVO_PARENS(__VA_ARGS__))
#define TARVO_SELF_FIELDS_AGAIN() TARVO_SELF_FIELDS_HELPER

// The field tuple and the text form are templates (on the class itself) so that they are only
// instantiated where a program uses them (tests, log lines), not in every source that includes
// a value type: instantiating them for every entity of every header was a large share of the
// build's compile time.

#define TARVO_VALUE(Class, ...)                                          \
  static constexpr const char* valueTypeName = #Class;                   \
  static constexpr const char* valueFieldNames[] = {                     \
      TARVO_FOR_EACH(TARVO_FIELD_NAME, __VA_ARGS__)};                    \
  template <class Self = Class>                                          \
  auto valueFields() const {                                             \
    const Self& self = *this;                                            \
    return std::tie(TARVO_SELF_FIELDS(__VA_ARGS__));                     \
  }                                                                      \
  bool operator==(const Class&) const = default;                         \
  template <class Self = Class>                                          \
  QString toString() const {                                             \
    return value_type_detail::describe(static_cast<const Self&>(*this)); \
  }                                                                      \
  template <class Member, class V>                                       \
  Class copyWith(Member Class::*member, V&& value) const {               \
    Class copy = *this;                                                  \
    copy.*member = std::forward<V>(value);                               \
    return copy;                                                         \
  }

// A strict value (the CRM's transfer objects and entities) compares, hashes and prints its fields
// by stricter rules, for values that screens hold and compare to decide whether to redraw:
//   - reals are equal when numerically equal (0 equals -0) or bit-identical (a NaN equals itself),
//     and print with a point ("4.0");
//   - dates are equal when they name the same instant and are both UTC or both not, and print as
//     "2024-03-05 14:07:09.000", with a trailing "Z" only in UTC;
//   - JSON fields compare deeply: 50 equals 50.0, objects compare without regard to key order;
//   - ReadOnlyMap fields compare without regard to entry order;
//   - hash() agrees with that equality.
//
//   struct Stage {
//     qint64 id = 0;
//     double order = 0;
//     TARVO_STRICT_VALUE(Stage, id, order)
//   };
#define TARVO_STRICT_VALUE(Class, ...)                                                           \
  static constexpr const char* valueTypeName = #Class;                                           \
  static constexpr const char* valueFieldNames[] = {                                             \
      TARVO_FOR_EACH(TARVO_FIELD_NAME, __VA_ARGS__)};                                            \
  static constexpr bool valueStrict = true;                                                      \
  auto valueFields() const { return std::tie(__VA_ARGS__); }                                     \
  bool operator==(const Class& other) const {                                                    \
    return this == &other || value_type_detail::strictEqual(valueFields(), other.valueFields()); \
  }                                                                                              \
  template <class Self = Class>                                                                  \
  QString toString() const {                                                                     \
    return value_type_detail::describe(static_cast<const Self&>(*this));                         \
  }                                                                                              \
  template <class Self = Class>                                                                  \
  std::size_t hash() const {                                                                     \
    return value_type_detail::strictHash(valueTypeName,                                          \
                                         static_cast<const Self&>(*this).valueFields());         \
  }                                                                                              \
  template <class Member, class V>                                                               \
  Class copyWith(Member Class::*member, V&& value) const {                                       \
    Class copy = *this;                                                                          \
    copy.*member = std::forward<V>(value);                                                       \
    return copy;                                                                                 \
  }

// A list field handed out read-only: it can be read, iterated and indexed, never changed.
// Copies share the stored list (nothing is copied).
template <class T>
class ReadOnlyList {
public:
  ReadOnlyList() = default;
  ReadOnlyList(QList<T> items) : items_(std::move(items)) {}  // NOLINT(google-explicit-constructor)
  ReadOnlyList(std::initializer_list<T> items) : items_(items) {}

  qsizetype size() const { return items_.size(); }
  bool isEmpty() const { return items_.isEmpty(); }
  const T& at(qsizetype i) const { return items_.at(i); }
  const T& operator[](qsizetype i) const { return items_.at(i); }
  const T& first() const { return items_.first(); }
  const T& last() const { return items_.last(); }
  auto begin() const { return items_.cbegin(); }
  auto end() const { return items_.cend(); }
  // A copy the caller may change; the stored list stays as it is.
  QList<T> toList() const { return items_; }
  friend bool operator==(const ReadOnlyList& a, const ReadOnlyList& b) {
    return a.items_ == b.items_;
  }

private:
  QList<T> items_;
};

// A map field handed out read-only, keeping the order its entries were added in (for the text
// form); equality and hash ignore that order.
template <class K, class V>
class ReadOnlyMap {
public:
  ReadOnlyMap() = default;
  ReadOnlyMap(QList<std::pair<K, V>> entries)  // NOLINT(google-explicit-constructor)
      : entries_(std::move(entries)) {}
  ReadOnlyMap(std::initializer_list<std::pair<K, V>> entries) : entries_(entries) {}

  qsizetype size() const { return entries_.size(); }
  bool isEmpty() const { return entries_.isEmpty(); }
  bool contains(const K& key) const { return find(key) != nullptr; }
  std::optional<V> value(const K& key) const {
    const V* v = find(key);
    return v ? std::optional<V>(*v) : std::nullopt;
  }
  QList<K> keys() const {
    QList<K> out;
    for (const auto& e : entries_) out << e.first;
    return out;
  }
  auto begin() const { return entries_.cbegin(); }
  auto end() const { return entries_.cend(); }
  // The same entries, in any order.
  friend bool operator==(const ReadOnlyMap& a, const ReadOnlyMap& b) {
    if (a.size() != b.size()) return false;
    for (const auto& [key, value] : a.entries_) {
      const V* other = b.find(key);
      if (!other || !(*other == value)) return false;
    }
    return true;
  }

private:
  const V* find(const K& key) const {
    for (const auto& e : entries_)
      if (e.first == key) return &e.second;
    return nullptr;
  }
  QList<std::pair<K, V>> entries_;
};

template <class T>
concept ValueType = requires(const T& v) {
  T::valueTypeName;
  v.valueFields();
};

// An enum that has a wire or display text offers `QString enumText(E)` next to it.
template <class E>
concept HasEnumText = std::is_enum_v<E> && requires(E e) {
  { enumText(e) } -> std::convertible_to<QString>;
};

template <class T>
QString valueText(const T& v);

namespace value_type_detail {
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsSequence : std::false_type {};
template <class T>
struct IsSequence<QList<T>> : std::true_type {};
template <class T>
struct IsSequence<std::vector<T>> : std::true_type {};
template <class T>
struct IsMap : std::false_type {};
template <class K, class V>
struct IsMap<QMap<K, V>> : std::true_type {};
template <class K, class V>
struct IsMap<std::map<K, V>> : std::true_type {};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

template <class T>
struct IsReadOnlyList : std::false_type {};
template <class T>
struct IsReadOnlyList<ReadOnlyList<T>> : std::true_type {};
template <class T>
struct IsReadOnlyMap : std::false_type {};
template <class K, class V>
struct IsReadOnlyMap<ReadOnlyMap<K, V>> : std::true_type {};

template <class T>
concept StrictValue = requires {
  T::valueStrict;
};

QString strictRealText(double value);
QString strictDateText(const QDateTime& value);
QString strictJsonText(const Json& value);
bool deepJsonEqual(const Json& a, const Json& b);
std::size_t deepJsonHash(const Json& value);
bool strictRealEqual(double a, double b);
std::size_t strictRealHash(double value);

inline std::size_t hashCombine(std::size_t seed, std::size_t value) {
  return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

template <class T>
QString strictText(const T& v) {
  if constexpr (std::is_floating_point_v<T>) {
    return strictRealText(double(v));
  } else if constexpr (std::is_same_v<T, QDateTime>) {
    return strictDateText(v);
  } else if constexpr (std::is_same_v<T, Json>) {
    return strictJsonText(v);
  } else if constexpr (IsOptional<T>::value) {
    return v ? strictText(*v) : QStringLiteral("null");
  } else if constexpr (IsSequence<T>::value || IsReadOnlyList<T>::value) {
    QStringList parts;
    for (const auto& item : v) parts << strictText(item);
    return '[' + parts.join(QStringLiteral(", ")) + ']';
  } else if constexpr (IsReadOnlyMap<T>::value) {
    QStringList parts;
    for (const auto& [key, value] : v)
      parts << strictText(key) + QStringLiteral(": ") + strictText(value);
    return '{' + parts.join(QStringLiteral(", ")) + '}';
  } else {
    return valueText(v);
  }
}

template <class T>
bool strictFieldEqual(const T& a, const T& b) {
  if constexpr (std::is_floating_point_v<T>) {
    return strictRealEqual(double(a), double(b));
  } else if constexpr (std::is_same_v<T, QDateTime>) {
    if (!a.isValid() || !b.isValid()) return a.isValid() == b.isValid();
    return a == b && (a.timeSpec() == Qt::UTC) == (b.timeSpec() == Qt::UTC);
  } else if constexpr (std::is_same_v<T, Json>) {
    return deepJsonEqual(a, b);
  } else if constexpr (IsOptional<T>::value) {
    if (a.has_value() != b.has_value()) return false;
    return !a || strictFieldEqual(*a, *b);
  } else if constexpr (IsSequence<T>::value || IsReadOnlyList<T>::value) {
    if (a.size() != b.size()) return false;
    auto ib = b.begin();
    for (const auto& item : a)
      if (!strictFieldEqual(item, *ib++)) return false;
    return true;
  } else if constexpr (IsReadOnlyMap<T>::value) {
    if (a.size() != b.size()) return false;
    for (const auto& [key, value] : a) {
      bool found = false;
      for (const auto& [otherKey, otherValue] : b)
        if (strictFieldEqual(key, otherKey)) {
          found = strictFieldEqual(value, otherValue);
          break;
        }
      if (!found) return false;
    }
    return true;
  } else {
    return a == b;
  }
}

template <class T>
std::size_t strictFieldHash(const T& v) {
  if constexpr (StrictValue<T>) {
    return v.hash();
  } else if constexpr (std::is_floating_point_v<T>) {
    return strictRealHash(double(v));
  } else if constexpr (std::is_same_v<T, QDateTime>) {
    if (!v.isValid()) return 0x5bd1e995U;
    return hashCombine(std::hash<qint64>{}(v.toMSecsSinceEpoch()), v.timeSpec() == Qt::UTC);
  } else if constexpr (std::is_same_v<T, Json>) {
    return deepJsonHash(v);
  } else if constexpr (std::is_same_v<T, QString>) {
    return qHash(v);
  } else if constexpr (std::is_same_v<T, bool> || std::is_integral_v<T>) {
    return std::hash<T>{}(v);
  } else if constexpr (std::is_enum_v<T>) {
    return std::hash<std::underlying_type_t<T>>{}(static_cast<std::underlying_type_t<T>>(v));
  } else if constexpr (IsOptional<T>::value) {
    return v ? hashCombine(1, strictFieldHash(*v)) : std::size_t(0x27d4eb2dU);
  } else if constexpr (IsSequence<T>::value || IsReadOnlyList<T>::value) {
    std::size_t h = 0x165667b1U;
    for (const auto& item : v) h = hashCombine(h, strictFieldHash(item));
    return h;
  } else if constexpr (IsReadOnlyMap<T>::value) {
    // A sum does not depend on the order of the entries.
    std::size_t h = 0x85ebca6bU;
    for (const auto& [key, value] : v)
      h += hashCombine(strictFieldHash(key), strictFieldHash(value));
    return h;
  } else {
    static_assert(sizeof(T) == 0, "no strict hash for this field type");
  }
}

template <bool Strict, class F>
QString fieldText(const F& field) {
  if constexpr (Strict)
    return strictText(field);
  else
    return valueText(field);
}

template <class Tuple>
bool strictEqual(const Tuple& a, const Tuple& b) {
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    return (strictFieldEqual(std::get<I>(a), std::get<I>(b)) && ...);
  }
  (std::make_index_sequence<std::tuple_size_v<Tuple>>{});
}

template <class Tuple>
std::size_t strictHash(const char* typeName, const Tuple& fields) {
  std::size_t h = qHash(QLatin1String(typeName));
  std::apply([&](const auto&... field) { ((h = hashCombine(h, strictFieldHash(field))), ...); },
             fields);
  return h;
}

template <class T>
QString describe(const T& value) {
  QString out = QString::fromLatin1(T::valueTypeName) + '(';
  std::size_t i = 0;
  std::apply(
      [&](const auto&... field) {
        ((out += (i ? QStringLiteral(", ") : QString()) +
                 QString::fromLatin1(T::valueFieldNames[i]) + QStringLiteral(": ") +
                 fieldText<StrictValue<T>>(field),
          ++i),
         ...);
      },
      value.valueFields());
  return out + ')';
}
}  // namespace value_type_detail

// The text form of a field value, as it appears inside a value type's text form.
template <class T>
QString valueText(const T& v) {
  using namespace value_type_detail;
  if constexpr (ValueType<T>) {
    return v.toString();
  } else if constexpr (std::is_same_v<T, QString>) {
    return v;
  } else if constexpr (std::is_same_v<T, bool>) {
    return v ? QStringLiteral("true") : QStringLiteral("false");
  } else if constexpr (std::is_arithmetic_v<T>) {
    return QString::number(v);
  } else if constexpr (HasEnumText<T>) {
    return enumText(v);
  } else if constexpr (std::is_enum_v<T>) {
    return QString::number(static_cast<std::underlying_type_t<T>>(v));
  } else if constexpr (IsOptional<T>::value) {
    return v ? valueText(*v) : QStringLiteral("null");
  } else if constexpr (IsSharedPtr<T>::value) {
    return v ? valueText(*v) : QStringLiteral("null");
  } else if constexpr (std::is_same_v<T, QStringList> || IsSequence<T>::value ||
                       IsReadOnlyList<T>::value) {
    QStringList parts;
    for (const auto& item : v) parts << valueText(item);
    return '[' + parts.join(QStringLiteral(", ")) + ']';
  } else if constexpr (IsMap<T>::value) {
    QStringList parts;
    for (auto it = v.begin(); it != v.end(); ++it) {
      if constexpr (requires { it.key(); })
        parts << valueText(it.key()) + QStringLiteral(": ") + valueText(it.value());
      else
        parts << valueText(it->first) + QStringLiteral(": ") + valueText(it->second);
    }
    return '{' + parts.join(QStringLiteral(", ")) + '}';
  } else if constexpr (std::is_same_v<T, QDateTime>) {
    return v.isValid() ? v.toString(Qt::ISODateWithMs) : QStringLiteral("null");
  } else if constexpr (std::is_same_v<T, QDate>) {
    return v.toString(Qt::ISODate);
  } else if constexpr (std::is_same_v<T, Json>) {
    return jsonText(v);
  } else if constexpr (std::is_same_v<T, QVariant>) {
    return v.isValid() ? v.toString() : QStringLiteral("null");
  } else if constexpr (requires { v.toString(); }) {
    return v.toString();
  } else {
    static_assert(sizeof(T) == 0, "no text form for this field type");
  }
}
