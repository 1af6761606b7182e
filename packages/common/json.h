#pragma once
// Wire JSON. ordered_json keeps the key order of bodies (several services rely on it) and keeps
// 64-bit integers exact, which Qt's JSON types do not.
#include <nlohmann/json.hpp>

#include <QList>
#include <QString>
#include <QStringList>
#include <expected>
#include <optional>
#include <stdexcept>

using Json = nlohmann::ordered_json;

inline std::string toStd(const QString& s) { return s.toStdString(); }
inline QString fromStd(const std::string& s) { return QString::fromStdString(s); }

// The compact text of a JSON value, as it goes on the wire.
QString jsonText(const Json& value);

// Parses text as JSON; a malformed text gives a message naming where it broke.
std::expected<Json, QString> parseJson(const QByteArray& text);

// The JSON type of a value in words ("a string", "an object", ...), for error messages.
QString jsonTypeName(const Json& value);

// What a reader in throwing mode (JsonFields::OnError::Throw) throws: the message names the field
// and what was found. A refusal from JsonFields also keeps its parts, for a caller whose messages
// a person reads in its own wording: the object's context, the field (empty when the value itself
// is not an object) and what was found ("missing", "an integer, not a string").
class JsonTypeError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
  JsonTypeError(const QString& message, QString context, QString field, QString problem)
      : std::runtime_error(message.toStdString()),
        context(std::move(context)),
        field(std::move(field)),
        problem(std::move(problem)) {}

  QString context;
  QString field;
  QString problem;
};

// Typed field access for transfer objects. A missing field, a null where a value is required or
// a value of the wrong type yields a message naming the field and what was found, so a reader can
// return a clear failure instead of a silently wrong value. A missing key and null read alike.
//
// By default the first problem is recorded (error()) and reading goes on, each bad read giving
// none; a reader whose callers take a whole object or nothing (the chat service's transfer
// objects) throws JsonTypeError at the first problem instead, so one odd field rejects the object.
class JsonFields {
public:
  enum class OnError { Record, Throw };
  explicit JsonFields(const Json& object, QString context = {}, OnError onError = OnError::Record);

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
  // An object value; none when missing or null, a problem for any other type.
  std::optional<Json> optObject(const char* key);
  // An array value; null when missing or null, a problem for any other type.
  const Json* optArray(const char* key);
  // An array value that must be there; a problem (and an empty array) when missing or not one.
  const Json& array(const char* key);
  // An array of texts; none when missing or null, a problem for anything else.
  std::optional<QStringList> optStringList(const char* key);
  // Each element of an array that must hold objects, read by `read` (a problem for any element
  // that is not an object); none when the key is missing or null.
  template <class T, class F>
  std::optional<QList<T>> optObjectList(const char* key, F read) {
    const Json* array = optArray(key);
    if (!array) return std::nullopt;
    QList<T> out;
    out.reserve(qsizetype(array->size()));
    for (const auto& item : *array) {
      if (!item.is_object()) {
        fail(key, QStringLiteral("an array holding ") + jsonTypeName(item) +
                      QStringLiteral(", not only objects"));
        return std::nullopt;
      }
      out.append(read(item));
    }
    return out;
  }

  // Lenient reads, for answers whose optional parts are taken when usable and otherwise ignored:
  // they never record an error. A missing key, null or a value of another type gives none.
  std::optional<QString> lenientString(const char* key) const;
  // An integer, or any other number truncated toward zero; none out of the 64-bit range.
  std::optional<qint64> lenientInteger(const char* key) const;
  // The text form of any value: a text as itself, null or missing as "", anything else its JSON.
  QString textForm(const char* key) const;
  // The same, but none when missing or null.
  std::optional<QString> optTextForm(const char* key) const;

  // Reads an enum's wire text through a table; an unknown text is an error.
  template <class E, std::size_t N>
  E enumValue(const char* key, const std::pair<const char*, E> (&table)[N]) {
    const QString text = string(key);
    for (const auto& [wire, value] : table)
      if (text == QLatin1String(wire)) return value;
    if (error_.isEmpty() && has(key)) fail(key, "an unknown value \"" + text + "\"");
    return table[0].second;
  }

  // Records (or throws, in throwing mode) a problem of the reader's own: `what` says what the
  // field is ("a boolean, not a photo").
  void refuse(const char* key, const QString& what) { fail(key, what); }
  const QString& context() const { return context_; }

  // The first problem met, empty when every read succeeded.
  const QString& error() const { return error_; }
  bool ok() const { return error_.isEmpty(); }

private:
  const Json* find(const char* key) const;
  void fail(const char* key, const QString& what);

  const Json& object_;
  QString context_;
  QString error_;
  OnError onError_;
};

// The value itself when it is an object; otherwise JsonTypeError saying `what` should be one.
const Json& requireJsonObject(const Json& value, const char* what);
// The text form of a value: a text as itself, anything else (null included) as its JSON text.
QString textForm(const Json& value);
// An integer, or any other number truncated toward zero; none for other types and out of range.
std::optional<qint64> lenientInteger(const Json& value);
