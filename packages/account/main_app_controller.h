#pragma once
// The app-wide view controller: the chosen language, the dark-theme flag, whether the on-screen
// keyboard shows and whether the session-expired popup is up; switches the application's language.
// The countries that phone fields and country pickers list are the kit's one list
// (`phoneCountries`), which names each in every language and so needs no rebuilding here.
#include "common/stream.h"
#include "ui_kit/controllers/base/controller.h"

#include <QtQml/qqml.h>
#include <qcoro/qcorotask.h>
#include <QMetaObject>
#include <QString>
#include <functional>

class QJSEngine;
class QQmlEngine;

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

  // Keeps the code as the current language without touching the texts on screen.
  QCoro::Task<void> iniCurrentLanguageApp(QString code);
  // Runs `store` first, then makes the lower-cased code current and reloads the texts, so every
  // screen redraws even when the code did not change.
  QCoro::Task<void> changeLanguageApp(QString code, std::function<void()> store);
  // Follows the on-screen keyboard's visibility; `source` stands in for the input method in tests.
  void initKeyboardListener(QObject* source = nullptr);
  void setKeyboardVisible(bool visible);

signals:
  void currentLanguageChanged();
  void isDarkThemeChanged();
  void isKeyboardVisibleChanged();

protected:
  void onClose() override;

private:
  QString currentLanguage_ = QStringLiteral("en");
  bool isDarkTheme_ = false;
  bool isKeyboardVisible_ = false;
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
