#pragma once
// The account settings page: its rows (built anew on every read, so the value texts are current)
// and what a tap on each does.
#include "account_domain/entities/setting_type.h"
#include "ui_kit/controllers/base/base_getx_controller.h"

#include <QtQml/qqmlregistration.h>
#include <QVariantList>

// One row: its title key, its value text and its kind.
struct SettingViewItem {
  QString titleKey;
  std::optional<QString> value;
  SettingType type = SettingType::organizations;
  bool operator==(const SettingViewItem&) const = default;
};

class SuperSettingsController : public BaseGetXController {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVariantList rows READ rowsForView NOTIFY rowsChanged)
  Q_PROPERTY(QString languageName READ languageName NOTIFY rowsChanged)
public:
  explicit SuperSettingsController(QObject* parent = nullptr);

  QList<QList<SettingViewItem>> sections() const;
  QString languageName() const;
  QVariantList rowsForView() const;

  // Starts the page's controller: follows the bus and loads the workspace name.
  Q_INVOKABLE void startPage();
  Q_INVOKABLE void closePage() { close(); }
  // A tap on a row; `asDialog` picks the workspace row's form.
  Q_INVOKABLE void tapRow(int type);
  Q_INVOKABLE void chooseLanguage(const QString& code);

signals:
  void rowsChanged();
};
