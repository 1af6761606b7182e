#pragma once
// The translation table in use and key lookup. A key that the table lacks shows as the key itself;
// a text that is not a key is therefore shown unchanged.
#include "common/json.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

class Translations {
public:
  static Translations& instance();

  void setTable(Json table);
  const Json& table() const { return table_; }

  // The value of `key` with "{}" placeholders filled in order from `args` and "{name}"
  // placeholders from `named`.
  QString tr(const QString& key, const QStringList& args = {}, const QVariantMap& named = {}) const;

private:
  Json table_ = Json::object();
};

inline QString tr(const QString& key, const QStringList& args = {}, const QVariantMap& named = {}) {
  return Translations::instance().tr(key, args, named);
}
