#include "account/main_app_controller.h"

#include "common/logger.h"
#include "localization/translations.h"
#include "ui_kit/theme/theme.h"
#include "ui_kit/widgets/phone_number/phone_countries.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QJSEngine>
#include <QLocale>
#include <QPointer>
#include <algorithm>

QCoro::Task<void> MainSuperAppController::iniCurrentLanguageApp(QString code) {
  currentLanguage_ = code;
  emit currentLanguageChanged();
  co_return;
}

QCoro::Task<void> MainSuperAppController::changeLanguageApp(QString code,
                                                            std::function<void()> store) {
  if (store) store();
  currentLanguage_ = code.toLower();
  emit currentLanguageChanged();
  // Countries nobody has read yet are built in the new language when first read.
  if (!countries_.isEmpty()) {
    QPointer<MainSuperAppController> self(this);
    co_await initCountries();
    if (!self) co_return;
  }
  // Loading the table again notifies every text even when the language stays the same.
  QLocale::setDefault(QLocale(currentLanguage_));
  Translations::instance().changeLanguage(currentLanguage_);
}

const QList<CountryViewItem>& MainSuperAppController::countries() {
  if (countries_.isEmpty()) buildCountries();
  return countries_;
}

QCoro::Task<void> MainSuperAppController::initCountries() {
  buildCountries();
  emit countriesChanged();
  co_return;
}

void MainSuperAppController::buildCountries() {
  consoleLog(QStringLiteral("initCountries from shared"));
  countries_.clear();
  // The phone library's regions with their names, the one list the phone fields offer too.
  for (const CountryViewModel& country : phoneCountries()) {
    CountryViewItem item;
    item.id = country.countryId.value_or(0);
    for (auto it = country.translationNames.cbegin(); it != country.translationNames.cend(); ++it)
      item.names.insert(it.key(), it.value());
    item.regionCode = country.countryWithPhoneCode.regionCode.toLower();
    item.callingCode = country.countryWithPhoneCode.phoneCode;
    item.exampleNumber = country.countryWithPhoneCode.exampleNumber;
    item.flag = country.flagIcon.toLower();
    countries_.append(item);
  }
  std::sort(countries_.begin(), countries_.end(),
            [](const CountryViewItem& a, const CountryViewItem& b) {
              return a.names.value(QStringLiteral("en"))
                         .toString()
                         .localeAwareCompare(b.names.value(QStringLiteral("en")).toString()) < 0;
            });
}

void MainSuperAppController::initKeyboardListener(QObject* source) {
  disconnect(keyboardSubscription_);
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
    QObject::connect(controller, &MainSuperAppController::isDarkThemeChanged, &Theme::instance(),
                     [controller] { Theme::instance().followAppTheme(controller->isDarkTheme()); });
  }
  return *found;
}

MainSuperAppController* MainSuperAppController::create(QQmlEngine*, QJSEngine*) {
  MainSuperAppController* shared = &mainSuperAppController();
  QJSEngine::setObjectOwnership(shared, QJSEngine::CppOwnership);
  return shared;
}

#include "moc_main_app_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
