/*
 * Looks up a key in a JSON table and fills its placeholders; a missing or non-string entry yields
 * the key itself.
 */
#include "shared/localization/translations.h"

Translations& Translations::instance() {
  static Translations t;
  return t;
}

void Translations::setTable(Json table) { table_ = std::move(table); }

QString Translations::tr(const QString& key, const QStringList& args, const QVariantMap& named) const {
  const auto it = table_.find(key.toStdString());
  if (it == table_.end() || !it->is_string()) return key;
  QString text = fromStd(it->get<std::string>());
  for (const QString& arg : args) {
    const auto at = text.indexOf(QLatin1String("{}"));
    if (at < 0) break;
    text.replace(at, 2, arg);
  }
  // With count = 3, "{count} new" becomes "3 new", wherever the placeholder occurs.
  for (auto n = named.begin(); n != named.end(); ++n)
    text.replace('{' + n.key() + '}', n.value().toString());
  return text;
}
