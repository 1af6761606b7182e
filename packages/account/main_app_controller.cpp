/*
 * Holds the app-wide language, theme flag and keyboard state, and passes changes on to the
 * translations and the theme. One instance lives in the controller registry; C++ reaches it
 * through mainSuperAppController and QML through create, so both see the same state.
 */
#include "account/main_app_controller.h"

#include "localization/translations.h"
#include "ui_kit/theme/theme.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QJSEngine>
#include <QLocale>

QCoro::Task<void> MainSuperAppController::iniCurrentLanguageApp(QString code) {
  currentLanguage_ = code;
  emit currentLanguageChanged();
  co_return;
}

QCoro::Task<void> MainSuperAppController::changeLanguageApp(QString code,
                                                            std::function<void()> store) {
  if (store) store();
  // "EN" becomes "en" here, whereas iniCurrentLanguageApp keeps the code as given.
  currentLanguage_ = code.toLower();
  emit currentLanguageChanged();
  // Loading the table again notifies every text even when the language stays the same.
  QLocale::setDefault(QLocale(currentLanguage_));
  Translations::instance().changeLanguage(currentLanguage_);
  co_return;
}

void MainSuperAppController::initKeyboardListener(QObject* source) {
  // Dropping the earlier connection keeps repeated calls from stacking listeners.
  disconnect(keyboardSubscription_);
  // A source of another type casts to null, and then nothing is listened to.
  QInputMethod* im = source ? qobject_cast<QInputMethod*>(source) : QGuiApplication::inputMethod();
  if (!im) return;
  keyboardSubscription_ = connect(im, &QInputMethod::visibleChanged, this,
                                  [this, im] { setKeyboardVisible(im->isVisible()); });
}

void MainSuperAppController::setKeyboardVisible(bool visible) {
  if (visible == isKeyboardVisible_) return;
  isKeyboardVisible_ = visible;
  emit isKeyboardVisibleChanged();
}

void MainSuperAppController::onClose() { disconnect(keyboardSubscription_); }

MainSuperAppController& mainSuperAppController() {
  auto& registry = ControllerRegistry::instance();
  auto found = registry.find<MainSuperAppController>();
  if (!found) {
    found = registry.put(std::make_shared<MainSuperAppController>(), QString(), true);
    // The theme's colours follow the app-wide flag from the start.
    MainSuperAppController* controller = found.get();
    Theme::instance().followAppTheme(controller->isDarkTheme());
    // The controller is the sender, so the lambda cannot run after it is gone.
    QObject::connect(controller, &MainSuperAppController::isDarkThemeChanged, &Theme::instance(),
                     [controller] { Theme::instance().followAppTheme(controller->isDarkTheme()); });
  }
  return *found;
}

MainSuperAppController* MainSuperAppController::create(QQmlEngine*, QJSEngine*) {
  MainSuperAppController* shared = &mainSuperAppController();
  // Without this the QML engine could take ownership and delete an object the registry still
  // holds.
  QJSEngine::setObjectOwnership(shared, QJSEngine::CppOwnership);
  return shared;
}

#include "moc_main_app_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
