#pragma once
// Wire JSON. ordered_json keeps the key order of bodies (several services rely on it) and keeps
// 64-bit integers exact, which Qt's JSON types do not.
#include <nlohmann/json.hpp>

#include <QString>
#include <expected>
#include <optional>

using Json = nlohmann::ordered_json;

inline std::string toStd(const QString& s) { return s.toStdString(); }
inline QString fromStd(const std::string& s) { return QString::fromStdString(s); }

// The compact text of a JSON value, as it goes on the wire.
QString jsonText(const Json& value);

// Parses text as JSON; a malformed text gives a message naming where it broke.
std::expected<Json, QString> parseJson(const QByteArray& text);

// Typed field access for transfer objects. A missing field, a null where a value is required or
// a value of the wrong type yields a message naming the field and what was found, so a reader can
// return a clear failure instead of a silently wrong value.
class JsonFields {
public:
  explicit JsonFields(const Json& object, QString context = {});

  bool isObject() const { return object_.is_object(); }
  bool has(const char* key) const;

  QString string(const char* key);
  std::optional<QString> optString(const char* key);
  qint64 integer(const char* key);
  std::optional<qint64> optInteger(const char* key);
  double number(const char* key);
  // Any JSON number read as an integer, a fractional one truncated toward zero (3.0 -> 3).
  qint64 truncatedInteger(const char* key);
  std::optional<qint64> optTruncatedInteger(const char* key);
  std::optional<double> optNumber(const char* key);
  bool boolean(const char* key);
  std::optional<bool> optBoolean(const char* key);
  const Json& value(const char* key);  // any type, null when missing

  // Lenient reads, for answers whose optional parts are taken when usable and otherwise ignored:
  // they never record an error. A missing key, null or a value of another type gives none.
  std::optional<QString> lenientString(const char* key) const;
  // An integer, or any other number truncated toward zero; none out of the 64-bit range.
  std::optional<qint64> lenientInteger(const char* key) const;
  // The text form of any value: a text as itself, null or missing as "", anything else its JSON.
  QString textForm(const char* key) const;

  // Reads an enum's wire text through a table; an unknown text is an error.
  template <class E, std::size_t N>
  E enumValue(const char* key, const std::pair<const char*, E> (&table)[N]) {
    const QString text = string(key);
    for (const auto& [wire, value] : table)
      if (text == QLatin1String(wire)) return value;
    if (error_.isEmpty() && has(key)) fail(key, "an unknown value \"" + text + "\"");
    return table[0].second;
  }

  // The first problem met, empty when every read succeeded.
  const QString& error() const { return error_; }
  bool ok() const { return error_.isEmpty(); }

private:
  const Json* find(const char* key) const;
  void fail(const char* key, const QString& what);

  const Json& object_;
  QString context_;
  QString error_;
};

// The JSON type of a value in words ("a string", "an object", ...), for error messages.
QString jsonTypeName(const Json& value);
