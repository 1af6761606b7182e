/*
 * Supplies the text, equality and hash of reals, dates and JSON that the strict value templates
 * call for such fields. The JSON functions walk arrays and objects recursively and hand
 * floating-point numbers to the real functions, so a real follows the same rules inside JSON as in
 * a field of its own. Equality and hash must change together: two values that compare equal have
 * to produce the same hash.
 */
#include "common/value_type.h"

#include <QLocale>
#include <bit>
#include <cmath>

namespace value_type_detail {

QString strictRealText(double value) {
  // NaN and infinity leave before the formatting, since "nan" and "inf" hold neither a point nor
  // an "e" and would gain ".0" below.
  if (std::isnan(value)) return QStringLiteral("NaN");
  if (std::isinf(value))
    return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
  QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
  // Whole values keep a point and a zero (4.0), so a real never reads as an integer.
  if (!text.contains('.') && !text.contains('e')) text += QStringLiteral(".0");
  return text;
}

QString strictDateText(const QDateTime& value) {
  if (!value.isValid()) return QStringLiteral("null");
  QString text = value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
  if (value.timeSpec() == Qt::UTC) text += 'Z';
  return text;
}

QString strictJsonText(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return QStringLiteral("null");
    case Json::value_t::string:
      // Strings print without quotes at every depth, so {"a": "b"} gives {a: b}.
      return fromStd(value.get<std::string>());
    case Json::value_t::number_float:
      return strictRealText(value.get<double>());
    case Json::value_t::array: {
      QStringList parts;
      for (const auto& item : value) parts << strictJsonText(item);
      return '[' + parts.join(QStringLiteral(", ")) + ']';
    }
    case Json::value_t::object: {
      QStringList parts;
      for (const auto& [key, item] : value.items())
        parts << fromStd(key) + QStringLiteral(": ") + strictJsonText(item);
      return '{' + parts.join(QStringLiteral(", ")) + '}';
    }
    default:
      return jsonText(value);
  }
}

bool strictRealEqual(double a, double b) {
  // The bit comparison lets a NaN equal itself; two NaNs with different bits stay unequal.
  return a == b || std::bit_cast<quint64>(a) == std::bit_cast<quint64>(b);
}

std::size_t strictRealHash(double value) {
  if (value == 0) return std::hash<double>{}(0.0);  // 0 and -0 are equal, so hash alike
  if (std::isnan(value)) return std::hash<quint64>{}(std::bit_cast<quint64>(value));
  return std::hash<double>{}(value);
}

bool deepJsonEqual(const Json& a, const Json& b) {
  // Numbers come before the type check because 50 and 50.0 have different JSON types yet must
  // compare equal.
  if (a.is_number() && b.is_number()) {
    if (a.is_number_float() || b.is_number_float())
      return strictRealEqual(a.get<double>(), b.get<double>());
    if (a.is_number_unsigned() && b.is_number_unsigned())
      return a.get<quint64>() == b.get<quint64>();
    if (a.is_number_unsigned() || b.is_number_unsigned()) {
      const Json& u = a.is_number_unsigned() ? a : b;
      const Json& s = a.is_number_unsigned() ? b : a;
      // The sign is tested first: -1 cast to quint64 would equal 18446744073709551615.
      return s.get<qint64>() >= 0 && u.get<quint64>() == quint64(s.get<qint64>());
    }
    return a.get<qint64>() == b.get<qint64>();
  }
  if (a.type() != b.type()) return false;
  if (a.is_object()) {
    if (a.size() != b.size()) return false;
    // With equal sizes and unique keys, finding each key of one object in the other is enough.
    for (const auto& [key, value] : a.items()) {
      const auto it = b.find(key);
      if (it == b.end() || !deepJsonEqual(value, *it)) return false;
    }
    return true;
  }
  if (a.is_array()) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (!deepJsonEqual(a[i], b[i])) return false;
    return true;
  }
  return a == b;
}

std::size_t deepJsonHash(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return 0x9e3779b9U;
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    // Large integers that round to the same double merely share a hash.
    case Json::value_t::number_float:
      // Every number hashes through its real value, so 50 and 50.0 hash alike.
      return strictRealHash(value.get<double>());
    case Json::value_t::string:
      return qHash(fromStd(value.get<std::string>()));
    case Json::value_t::boolean:
      return value.get<bool>() ? 0x1b873593U : 0xcc9e2d51U;
    case Json::value_t::array: {
      std::size_t h = 0x165667b1U;
      // Chaining makes the position count, so [1, 2] and [2, 1] normally differ.
      for (const auto& item : value) h = hashCombine(h, deepJsonHash(item));
      return h;
    }
    case Json::value_t::object: {
      std::size_t h = 0x85ebca6bU;
      for (const auto& [key, item] : value.items())
        h += hashCombine(qHash(fromStd(key)), deepJsonHash(item));
      return h;
    }
    default:
      return std::hash<std::string>{}(value.dump());
  }
}

}  // namespace value_type_detail
