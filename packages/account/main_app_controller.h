#pragma once
// The app-wide view controller: the chosen language, the countries that country pickers and phone
// fields list, the dark-theme flag, whether the on-screen keyboard shows and whether the
// session-expired popup is up; switches the application's language.
#include "common/stream.h"
#include "ui_kit/controllers/base/controller.h"

#include <QtQml/qqml.h>
#include <qcoro/qcorotask.h>
#include <QMetaObject>
#include <QString>
#include <QVariantMap>
#include <functional>

class QJSEngine;
class QQmlEngine;

// One region of the phone library as pickers show it: numeric id (0 for a region that is not a
// member state), its names by language ("en", "ro", "ru"), the two-letter region code in lower
// case, its dialling code and an example number, and its flag ("image://icons/flag/" + flag).
struct CountryViewItem {
  int id = 0;
  QVariantMap names;
  QString regionCode;
  int callingCode = 0;
  QString exampleNumber;
  QString flag;
  bool operator==(const CountryViewItem&) const = default;
};

class MainSuperAppController : public Controller {
  Q_OBJECT
  Q_PROPERTY(QString currentLanguage READ currentLanguage NOTIFY currentLanguageChanged)
  Q_PROPERTY(bool isDarkTheme READ isDarkTheme NOTIFY isDarkThemeChanged)
  Q_PROPERTY(bool isKeyboardVisible READ isKeyboardVisible NOTIFY isKeyboardVisibleChanged)
public:
  // QML is handed the one shared object, which no engine may delete.
  static MainSuperAppController* create(QQmlEngine*, QJSEngine*);
  using Controller::Controller;

  QString currentLanguage() const { return currentLanguage_; }
  bool isDarkTheme() const { return isDarkTheme_; }
  bool isKeyboardVisible() const { return isKeyboardVisible_; }
  bool isSessionExpiredShown = false;
  // Built on its first read (or by initCountries): no start lists countries, and the phone
  // library's regions with their example numbers cost a few megabytes.
  const QList<CountryViewItem>& countries();

  // Keeps the code as the current language without touching the texts on screen.
  QCoro::Task<void> iniCurrentLanguageApp(QString code);
  // Runs `store` first, then makes the lower-cased code current, rebuilds the countries and
  // reloads the texts, so every screen redraws even when the code did not change.
  QCoro::Task<void> changeLanguageApp(QString code, std::function<void()> store);
  // Builds the countries again and says so.
  QCoro::Task<void> initCountries();
  // Follows the on-screen keyboard's visibility; `source` stands in for the input method in tests.
  void initKeyboardListener(QObject* source = nullptr);
  void setKeyboardVisible(bool visible);

signals:
  void currentLanguageChanged();
  void isDarkThemeChanged();
  void isKeyboardVisibleChanged();
  void countriesChanged();

protected:
  void onClose() override;

private:
  void buildCountries();

  QString currentLanguage_ = QStringLiteral("en");
  bool isDarkTheme_ = false;
  bool isKeyboardVisible_ = false;
  QList<CountryViewItem> countries_;
  QMetaObject::Connection keyboardSubscription_;
};

// QML's `AppLanguage`: the one shared MainSuperAppController. Qt makes a fresh object of a
// singleton type it can construct by default instead of calling its create(), so the shared one is
// handed over through this wrapper, whose create() Qt does call.
struct MainSuperAppControllerQmlSingleton {
  Q_GADGET
  QML_FOREIGN(MainSuperAppController)
  QML_NAMED_ELEMENT(AppLanguage)
  QML_SINGLETON
public:
  static MainSuperAppController* create(QQmlEngine* engine, QJSEngine* js) {
    return MainSuperAppController::create(engine, js);
  }
};

// The registered controller, made and kept on first use.
MainSuperAppController& mainSuperAppController();
