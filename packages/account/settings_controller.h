#pragma once
// The account settings page: its rows (built anew on every read, so the value texts are current)
// and what a tap on each does. The call-recorder row is there only for a member with a CRM.
#include "ui_kit/controllers/base/base_getx_controller.h"

#include <QtQml/qqmlregistration.h>
#include <QVariantList>

// The screens read a row's kind as its number: new kinds go at the end.
enum class SettingType {
  organizations,
  notifications,
  devices,
  changeLanguage,
  logout,
  security,
  privacy,
  callRecorder
};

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

private:
  // Asks the CRM whether its call recorder is switched on and, when it is, offers the app.
  void offerCallRecorder();

signals:
  void rowsChanged();
};
