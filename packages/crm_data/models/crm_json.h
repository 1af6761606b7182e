#pragma once
// Reading the CRM service's JSON. Transfer objects are described by their wire tables
// (common/wire.h) and read strictly: a value of the wrong kind under any key throws
// JsonTypeError, which fails the whole answer. The direct readers of the custom fields, countries,
// opportunity detail and stages are tolerant instead: what cannot be read is left out or given a
// default.
#include "common/json.h"
#include "common/value_type.h"
#include "common/wire.h"

#include <QDate>
#include <QDateTime>
#include <algorithm>
#include <numeric>
#include <optional>
#include <utility>

// A strict reader over `json`, which must be an object (`what` names it in the error).
JsonFields crmFields(const Json& json, const char* what);

// The value under `key` as it is (null when missing).
Json crmAny(JsonFields& fields, const char* key);
// A number under `key` as the JSON held it (50 stays 50, 50.0 stays 50.0); null when missing, a
// problem for any other type.
Json crmNumberAsIs(JsonFields& fields, const char* key);
// Wire rules: a value of any type kept whole; a number kept as it came.
inline constexpr auto crmAnyValue = wire::reading(&crmAny);
inline constexpr auto crmNumberValue = wire::reading(&crmNumberAsIs);

template <class T>
struct CrmUnwrapped {
  using type = T;
};
template <class T>
struct CrmUnwrapped<std::optional<T>> {
  using type = T;
};

// The entities of a list of transfer objects, in order (none for a missing list); an object whose
// conversion gives none is left out.
template <class Dto>
auto crmEntities(const std::optional<ReadOnlyList<Dto>>& items) {
  using Converted = decltype(std::declval<const Dto&>().toEntity());
  QList<typename CrmUnwrapped<Converted>::type> out;
  if (!items) return out;
  for (const auto& item : *items) {
    if constexpr (requires(const Converted& c) { c.has_value(); }) {
      if (auto entity = item.toEntity()) out << std::move(*entity);
    } else {
      out << item.toEntity();
    }
  }
  return out;
}

// An ISO 8601 text as local time: one with a zone mark is converted, one without is local
// already; none when missing or unreadable.
std::optional<QDateTime> crmDate(const std::optional<QString>& text);

// A decimal text read as a real number (blanks around it ignored); 0 when missing or not one.
double crmDecimal(const std::optional<QString>& text);

// "2024-03-07": the date's own year (four digits), month and day.
QString crmDayText(const QDate& date);

// A real number as the query sends it: shortest form, whole values with ".0" ("1000.0").
QString crmRealText(double value);

// The text when present and not empty after trimming (then trimmed).
std::optional<QString> crmTrimmed(const std::optional<QString>& text);
// The text when present and not empty.
std::optional<QString> crmNonEmpty(const std::optional<QString>& text);

// ---- Tolerant readers of any JSON value ----

// A number's integer part, or any other value's text form read as a decimal integer.
std::optional<qint64> lenientCrmInt(const Json& value);
// A number as it is, or any other value's text form read as a decimal number.
std::optional<double> lenientCrmReal(const Json& value);
// Absent stays absent; anything else as text, trimmed; empty gives none.
std::optional<QString> lenientCrmText(const Json& value);
// The member of an object (null when `object` is not one or lacks the key).
const Json& crmMember(const Json& object, const char* key);

// A stable sort by `less` that moves indexes, not the values (cheaper for large values, and
// clear of g++'s false uninitialised-value warnings on moved optionals).
template <class T, class Less>
QList<T> crmStableSorted(const QList<T>& items, Less less) {
  QList<qsizetype> order(items.size());
  std::iota(order.begin(), order.end(), qsizetype(0));
  std::stable_sort(order.begin(), order.end(),
                   [&](qsizetype a, qsizetype b) { return less(items[a], items[b]); });
  QList<T> out;
  out.reserve(items.size());
  for (qsizetype i : order) out.append(items[i]);
  return out;
}
