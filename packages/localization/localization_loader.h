#pragma once
// Reads the translation files and merges the current language over English: the table holds exactly
// the English file's keys, each with the current language's value where that file has the key.
#include "common/json.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <expected>
#include <functional>

class LocalizationLoader {
public:
  static LocalizationLoader& instance();

  // "ro", "ru", "en", "de", in this order.
  const QStringList& languageCodes() const { return codes_; }
  QList<QLocale> supportedLocales() const;

  static QString defaultAssetFolder();  // ":/packages/localization/res"
  QString assetFolder() const { return folder_; }
  void setAssetFolder(const QString& folder) { folder_ = folder; }

  // The language whose file is merged over English; asked at every load.
  void setCurrentLanguageProvider(std::function<QString()> provider) {
    language_ = std::move(provider);
  }
  QString currentLanguage() const;

  // The merged table, or the error when neither the current file nor English can be read.
  std::expected<Json, QString> load() const;

private:
  LocalizationLoader();
  QStringList codes_;
  QString folder_;
  std::function<QString()> language_;
};
