#pragma once
// The translation table in use and key lookup. A key that the table lacks (or whose value is not a
// text) shows as the key itself, so a text that is not a key is shown unchanged. A placeholder
// without an argument stays as it is.
#include "common/json.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QJSEngine;
class QQmlEngine;

class Translations : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(I18n)
  QML_SINGLETON
  // Changes whenever the table changes; QML bindings read it to re-translate:
  //   text: I18n.t("cancel") + I18n.refresh
  Q_PROPERTY(QString refresh READ refresh NOTIFY tableChanged)
  Q_PROPERTY(QString language READ language NOTIFY tableChanged)

public:
  // QML is handed the one shared object, which no engine may delete.
  static Translations* create(QQmlEngine*, QJSEngine*);
  static Translations& instance();

  void setTable(Json table);
  const Json& table() const { return table_; }
  QString refresh() const { return {}; }

  // The language whose texts are shown ("en" until one is chosen).
  QString language() const { return language_; }
  // Makes `code` the current language and loads its table (English where it has no text). The
  // choice is kept in the preference "locale". False when no table could be loaded; the old table
  // then stays.
  bool changeLanguage(const QString& code);
  // The remembered language, else the system's when offered, else "en"; then loads it.
  void initialise();

  // The value of `key` with "{}" placeholders filled in order from `args` and "{name}"
  // placeholders from `named`.
  QString translate(const QString& key, const QStringList& args = {},
                    const QVariantMap& named = {}) const;
  // A plural key: 0 takes "zero", 1 "one", 2 "two", any other count "other"; a missing form falls
  // back to "other"; the count fills the "{}" placeholder.
  QString plural(const QString& key, qint64 count, const QVariantMap& named = {}) const;

  // For QML: `I18n.t("cancel")`, `I18n.ta("server_error", [500])`, `I18n.pluralOf("replies_count",
  // 3)`.
  Q_INVOKABLE QString t(const QString& key) const { return translate(key); }
  Q_INVOKABLE QString ta(const QString& key, const QVariantList& args) const;
  Q_INVOKABLE QString pluralOf(const QString& key, double count) const {
    return plural(key, qint64(count));
  }

signals:
  void tableChanged();

private:
  Translations() = default;
  Json table_ = Json::object();
  QString language_ = QStringLiteral("en");
};

inline QString tr(const QString& key, const QStringList& args = {}, const QVariantMap& named = {}) {
  return Translations::instance().translate(key, args, named);
}
