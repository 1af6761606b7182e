/*
 * Turns single JSON values and texts into the types the CRM entities use. The functions that take
 * JsonFields serve the strict reading of transfer objects, while the lenient ones and crmMember
 * answer with none or null, so that calls can be nested over an answer of any shape.
 */
#include "crm_data/models/crm_json.h"

#include "common/parser.h"

#include <cmath>

JsonFields crmFields(const Json& json, const char* what) {
  return JsonFields(requireJsonObject(json, what), QString::fromLatin1(what),
                    JsonFields::OnError::Throw);
}

Json crmAny(JsonFields& fields, const char* key) { return fields.value(key); }

// optNumber does the type check and its converted result is only tested; the value itself is
// returned because it still has its integer or real form.
Json crmNumberAsIs(JsonFields& fields, const char* key) {
  if (!fields.optNumber(key)) return Json();
  return fields.value(key);
}

std::optional<QDateTime> crmDate(const std::optional<QString>& text) {
  return toLocalDateTime(text);
}

double crmDecimal(const std::optional<QString>& text) {
  bool ok = false;
  const double value = text.value_or(QString()).trimmed().toDouble(&ok);
  return ok && std::isfinite(value) ? value : 0;
}

QString crmDayText(const QDate& date) {
  return QStringLiteral("%1-%2-%3")
      .arg(date.year(), 4, 10, QLatin1Char('0'))
      .arg(date.month(), 2, 10, QLatin1Char('0'))
      .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QString crmRealText(double value) { return value_type_detail::strictRealText(value); }

std::optional<QString> crmTrimmed(const std::optional<QString>& text) {
  if (!text) return std::nullopt;
  QString trimmed = text->trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  return trimmed;
}

std::optional<QString> crmNonEmpty(const std::optional<QString>& text) {
  if (!text || text->isEmpty()) return std::nullopt;
  return text;
}

// Text must be an integer as a whole: " 42 " gives 42, "42.5" gives none.
std::optional<qint64> lenientCrmInt(const Json& value) {
  if (value.is_number()) return lenientInteger(value);
  if (value.is_null()) return std::nullopt;
  bool ok = false;
  const qint64 number = textForm(value).trimmed().toLongLong(&ok);
  return ok ? std::optional<qint64>(number) : std::nullopt;
}

std::optional<double> lenientCrmReal(const Json& value) {
  if (value.is_number()) return value.get<double>();
  if (value.is_null()) return std::nullopt;
  bool ok = false;
  const double number = textForm(value).trimmed().toDouble(&ok);
  return ok && std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
}

std::optional<QString> lenientCrmText(const Json& value) {
  if (value.is_null()) return std::nullopt;
  return crmTrimmed(textForm(value));
}

// Returns a reference into `object` or to one shared null, so the object must outlive the result.
const Json& crmMember(const Json& object, const char* key) {
  static const Json null;
  if (!object.is_object()) return null;
  const auto it = object.find(key);
  return it == object.end() ? null : *it;
}
