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
QString describe(const T& value) {
  QString out = QString::fromLatin1(T::valueTypeName) + '(';
  std::size_t i = 0;
  std::apply(
      [&](const auto&... field) {
        ((out += (i ? QStringLiteral(", ") : QString()) +
                 QString::fromLatin1(T::valueFieldNames[i]) + QStringLiteral(": ") +
                 valueText(field),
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
  } else if constexpr (std::is_same_v<T, QStringList> || IsSequence<T>::value) {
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
