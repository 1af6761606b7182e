/*
 * Reads two JSON files from the asset folder and joins them into one table of translations. load()
 * asks the provider for the language on each call, reads both files through readTable and then
 * walks the English keys. The English file therefore decides what the result holds: without it the
 * table is empty, even when the current language's file is good. A file that fails is logged and
 * replaced where possible.
 */
#include "localization/localization_loader.h"

#include "common/logger.h"

#include <QFile>

namespace {

std::expected<Json, QString> readTable(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return std::unexpected(QStringLiteral("Unable to load asset: %1").arg(path));
  // Parsing throws on malformed text; the catch below makes that an error value, so load() can go
  // on with another file.
  try {
    Json json = Json::parse(file.readAll().toStdString());
    // Text such as [1,2] parses well but has no keys to merge, so it counts as a failed file.
    if (!json.is_object())
      return std::unexpected(QStringLiteral("%1 does not hold a JSON object").arg(path));
    return json;
  } catch (const std::exception& e) {
    return std::unexpected(QString::fromUtf8(e.what()));
  }
}

}  // namespace

LocalizationLoader& LocalizationLoader::instance() {
  static LocalizationLoader loader;
  return loader;
}

LocalizationLoader::LocalizationLoader()
    : codes_{QStringLiteral("ro"), QStringLiteral("ru"), QStringLiteral("en"),
             QStringLiteral("de")},
      folder_(defaultAssetFolder()) {}

QString LocalizationLoader::defaultAssetFolder() {
  return QStringLiteral(":/packages/localization/res");
}

QList<QLocale> LocalizationLoader::supportedLocales() const {
  QList<QLocale> locales;
  for (const QString& code : codes_) locales << QLocale(code);
  return locales;
}

QString LocalizationLoader::currentLanguage() const {
  // With no provider set, the language is English.
  return language_ ? language_() : QStringLiteral("en");
}

std::expected<Json, QString> LocalizationLoader::load() const {
  const QString english = folder_ + QStringLiteral("/localization_en.json");
  Json englishTable = Json::object();
  if (auto en = readTable(english))
    englishTable = std::move(*en);
  else
    consoleLog(QStringLiteral("translations: the English file did not load: %1").arg(en.error()));

  Json current;
  if (auto cur = readTable(folder_ + QStringLiteral("/localization_") + currentLanguage() +
                           QStringLiteral(".json"))) {
    current = std::move(*cur);
  } else {
    auto second = readTable(english);
    consoleLog(QStringLiteral(
                   "translations: the current language's file did not load, English is used: %1")
                   .arg(cur.error()));
    if (second) {
      current = std::move(*second);
    } else {
      auto third = readTable(english);
      consoleLog(QStringLiteral("translations: the English file did not load either: %1")
                     .arg(second.error()));
      if (!third) return std::unexpected(third.error());
      current = std::move(*third);
    }
  }

  Json result = Json::object();
  for (auto it = englishTable.begin(); it != englishTable.end(); ++it) {
    const auto found = current.find(it.key());
    // A value is taken whole: an empty text or a null replaces the English one, and a plural
    // object is not merged form by form.
    result[it.key()] = found != current.end() ? *found : it.value();
  }
  return result;
}
