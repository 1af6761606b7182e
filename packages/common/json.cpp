/*
 * Turns JSON text into values and back, and reads typed fields out of an object. The typed readers
 * look a key up with find; the strict ones report a problem through fail, which either records the
 * first one or throws, while the lenient ones stay silent. In recording mode a failed read still
 * returns a default or none, so the caller has to check error() before using what was read.
 */
#include "common/json.h"

#include <cmath>

// dump throws when a string inside the value is not valid UTF-8, so this can throw too.
QString jsonText(const Json& value) { return fromStd(value.dump()); }

std::expected<Json, QString> parseJson(const QByteArray& text) {
  try {
    return Json::parse(text.constBegin(), text.constEnd());
  } catch (const Json::parse_error& e) {
    return std::unexpected(QStringLiteral("malformed JSON at byte %1").arg(e.byte));
  } catch (const Json::exception&) {
    // A number too large for a double ("1e999999") is thrown as out of range, not as a parse error.
    return std::unexpected(QStringLiteral("malformed JSON: a number out of range"));
  }
}

QString jsonTypeName(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return QStringLiteral("null");
    case Json::value_t::object:
      return QStringLiteral("an object");
    case Json::value_t::array:
      return QStringLiteral("an array");
    case Json::value_t::string:
      return QStringLiteral("a string");
    case Json::value_t::boolean:
      return QStringLiteral("a boolean");
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return QStringLiteral("an integer");
    case Json::value_t::number_float:
      return QStringLiteral("a number");
    default:
      return QStringLiteral("an unknown value");
  }
}

// Only a reference to the object is kept, so the JSON must outlive the reader. In recording mode a
// value that is no object makes later lookups find nothing, and this first error stays the one
// reported.
JsonFields::JsonFields(const Json& object, QString context, OnError onError)
    : object_(object), context_(std::move(context)), onError_(onError) {
  if (!object_.is_object()) {
    const QString problem = QStringLiteral("expected an object, found ") + jsonTypeName(object_);
    error_ = (context_.isEmpty() ? QString() : context_ + QStringLiteral(": ")) + problem;
    if (onError_ == OnError::Throw) throw JsonTypeError(error_, context_, QString(), problem);
  }
}

bool JsonFields::has(const char* key) const {
  if (!object_.is_object()) return false;
  const auto it = object_.find(key);
  return it != object_.end() && !it->is_null();
}

void JsonFields::fail(const char* key, const QString& what) {
  // Later problems are often consequences of the first, which must not be overwritten. With
  // context "user", key "id" and what "missing", the text becomes: user: field "id" is missing.
  if (!error_.isEmpty()) return;
  error_ = (context_.isEmpty() ? QString() : context_ + QStringLiteral(": ")) +
           QStringLiteral("field \"%1\" is %2").arg(QLatin1String(key), what);
  if (onError_ == OnError::Throw)
    throw JsonTypeError(error_, context_, QString::fromLatin1(key), what);
}

const Json* JsonFields::find(const char* key) const {
  if (!object_.is_object()) return nullptr;
  const auto it = object_.find(key);
  if (it == object_.end() || it->is_null()) return nullptr;
  // Points into the caller's JSON, so it is valid only while that value lives and is not modified.
  return &*it;
}

const Json& JsonFields::value(const char* key) {
  static const Json null;
  const Json* v = find(key);
  return v ? *v : null;
}

std::optional<Json> JsonFields::optObject(const char* key) {
  const Json* v = find(key);
  if (!v) return std::nullopt;
  if (!v->is_object()) {
    fail(key, jsonTypeName(*v) + QStringLiteral(", not an object"));
    return std::nullopt;
  }
  // Returns a copy, unlike optArray, so the result does not depend on the source staying alive.
  return *v;
}

const Json* JsonFields::optArray(const char* key) {
  const Json* v = find(key);
  if (!v) return nullptr;
  if (!v->is_array()) {
    fail(key, jsonTypeName(*v) + QStringLiteral(", not an array"));
    return nullptr;
  }
  return v;
}

const Json& JsonFields::array(const char* key) {
  // Shared by every failed read, so a caller in recording mode can loop over the result and simply
  // get no elements.
  static const Json empty = Json::array();
  const Json* v = find(key);
  if (!v) {
    fail(key, QStringLiteral("missing"));
    return empty;
  }
  if (!v->is_array()) {
    fail(key, jsonTypeName(*v) + QStringLiteral(", not an array"));
    return empty;
  }
  return *v;
}

std::optional<QStringList> JsonFields::optStringList(const char* key) {
  const Json* array = optArray(key);
  if (!array) return std::nullopt;
  QStringList out;
  for (const auto& item : *array) {
    if (!item.is_string()) {
      fail(key, QStringLiteral("an array holding ") + jsonTypeName(item) +
                    QStringLiteral(", not only texts"));
      // One wrong element discards the whole list: ["a", 1] gives none and an error, not a list
      // holding "a".
      return std::nullopt;
    }
    out << fromStd(item.get<std::string>());
  }
  return out;
}

std::optional<QString> JsonFields::optString(const char* key) {
  const Json* v = find(key);
  if (!v) return std::nullopt;
  if (!v->is_string()) {
    fail(key, jsonTypeName(*v) + QStringLiteral(", not a string"));
    return std::nullopt;
  }
  return fromStd(v->get<std::string>());
}

QString JsonFields::string(const char* key) {
  // Checked here because optString accepts a missing key without complaint. A wrong type is left
  // to optString, which records its own message before the empty default is returned.
  if (!find(key)) {
    fail(key, QStringLiteral("missing"));
    return {};
  }
  return optString(key).value_or(QString());
}

std::optional<qint64> JsonFields::optInteger(const char* key) {
  const Json* v = find(key);
  if (!v) return std::nullopt;
  if (v->is_number_integer()) return v->get<qint64>();
  if (v->is_number_unsigned()) {
    const auto u = v->get<std::uint64_t>();
    if (u <= static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())) return qint64(u);
    fail(key, QStringLiteral("an integer out of range"));
    return std::nullopt;
  }
  fail(key, jsonTypeName(*v) + QStringLiteral(", not an integer"));
  return std::nullopt;
}

qint64 JsonFields::integer(const char* key) {
  if (!find(key)) {
    fail(key, QStringLiteral("missing"));
    return 0;
  }
  return optInteger(key).value_or(0);
}

std::optional<qint64> JsonFields::optTruncatedInteger(const char* key) {
  const Json* v = find(key);
  if (!v) return std::nullopt;
  // Integers bypass the double path, which is exact only up to 2^53: 9007199254740993 would come
  // back as 9007199254740992.
  if (v->is_number_integer() || v->is_number_unsigned()) return optInteger(key);
  const auto d = optNumber(key);
  if (!d) return std::nullopt;
  // Converting a double outside the 64-bit range is undefined behaviour. The limit sits a little
  // under 2^63, about 9.223e18, so doubles between the two are refused as well.
  if (!std::isfinite(*d) || std::abs(*d) >= 9.2e18) {
    fail(key, QStringLiteral("a number out of range"));
    return std::nullopt;
  }
  return qint64(std::trunc(*d));
}

qint64 JsonFields::truncatedInteger(const char* key) {
  if (!find(key)) {
    fail(key, QStringLiteral("missing"));
    return 0;
  }
  return optTruncatedInteger(key).value_or(0);
}

std::optional<double> JsonFields::optNumber(const char* key) {
  const Json* v = find(key);
  if (!v) return std::nullopt;
  if (!v->is_number()) {
    fail(key, jsonTypeName(*v) + QStringLiteral(", not a number"));
    return std::nullopt;
  }
  // Integers are accepted here too, and those beyond 2^53 may be rounded.
  return v->get<double>();
}

double JsonFields::number(const char* key) {
  if (!find(key)) {
    fail(key, QStringLiteral("missing"));
    return 0;
  }
  return optNumber(key).value_or(0);
}

std::optional<bool> JsonFields::optBoolean(const char* key) {
  const Json* v = find(key);
  if (!v) return std::nullopt;
  if (!v->is_boolean()) {
    fail(key, jsonTypeName(*v) + QStringLiteral(", not a boolean"));
    return std::nullopt;
  }
  return v->get<bool>();
}

bool JsonFields::boolean(const char* key) {
  if (!find(key)) {
    fail(key, QStringLiteral("missing"));
    return false;
  }
  return optBoolean(key).value_or(false);
}

std::optional<QString> JsonFields::lenientString(const char* key) const {
  const Json* v = find(key);
  // A wrong type looks the same as a missing key, and error() stays unchanged.
  if (!v || !v->is_string()) return std::nullopt;
  return fromStd(v->get<std::string>());
}

std::optional<qint64> JsonFields::lenientInteger(const char* key) const {
  const Json* v = find(key);
  // The :: is required: inside the class the member of the same name hides the free function.
  return v ? ::lenientInteger(*v) : std::nullopt;
}

QString JsonFields::textForm(const char* key) const {
  const Json* v = find(key);
  // Null gives empty text here because find drops it, whereas the free function would give the
  // text null.
  return v ? ::textForm(*v) : QString();
}

std::optional<QString> JsonFields::optTextForm(const char* key) const {
  const Json* v = find(key);
  if (!v) return std::nullopt;
  return ::textForm(*v);
}

// Returns the very reference it was given, so the result must not outlive the argument. The
// exception carries only its message; its context, field and problem stay empty.
const Json& requireJsonObject(const Json& value, const char* what) {
  if (!value.is_object())
    throw JsonTypeError(QStringLiteral("\"%1\" should be an object, found %2")
                            .arg(QLatin1String(what), jsonTypeName(value))
                            .toStdString());
  return value;
}

QString textForm(const Json& value) {
  // The string is returned without quotes or escapes, so the text "7" and the number 7 give the
  // same result.
  if (value.is_string()) return fromStd(value.get<std::string>());
  return jsonText(value);
}

std::optional<qint64> lenientInteger(const Json& value) {
  if (!value.is_number()) return std::nullopt;
  // Tested before is_number_integer, which is also true for unsigned values; in the other order
  // 9223372036854775808 would turn negative instead of giving none.
  if (value.is_number_unsigned()) {
    const auto u = value.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())) return std::nullopt;
    return qint64(u);
  }
  if (value.is_number_integer()) return value.get<qint64>();
  const double d = value.get<double>();
  if (!std::isfinite(d) || std::abs(d) >= 9.2e18) return std::nullopt;
  // Truncation goes toward zero, so 3.7 gives 3 and -3.7 gives -3.
  return qint64(std::trunc(d));
}
