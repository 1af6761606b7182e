#include "account/main_app_controller.h"

#include "common/logger.h"
#include "localization/translations.h"
#include "ui_kit/constants/resources/app_countries.h"
#include "ui_kit/theme/theme.h"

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
  QPointer<MainSuperAppController> self(this);
  co_await initCountries();
  if (!self) co_return;
  // Loading the table again notifies every text even when the language stays the same.
  QLocale::setDefault(QLocale(currentLanguage_));
  Translations::instance().changeLanguage(currentLanguage_);
}

QCoro::Task<void> MainSuperAppController::initCountries() {
  consoleLog(QStringLiteral("countries read from the built-in tables"));
  countries_.clear();
  for (const CountryRow& row : countriesEn()) {
    CountryViewItem item;
    item.regionCode = QString::fromUtf8(row.alpha2).toLower();
    item.id = row.id;
    const auto nameIn = [&](std::span<const CountryRow> table) {
      const CountryRow* found = findCountry(table, item.regionCode);
      return found && found->name ? QString::fromUtf8(found->name) : QString::fromUtf8(row.name);
    };
    item.names.insert(QStringLiteral("en"), QString::fromUtf8(row.name));
    item.names.insert(QStringLiteral("ro"), nameIn(countriesRo()));
    item.names.insert(QStringLiteral("ru"), nameIn(countriesRu()));
    item.flagAsset =
        QStringLiteral("res/assets/images/flags/") + item.regionCode + QStringLiteral(".svg");
    countries_.append(item);
  }
  std::sort(countries_.begin(), countries_.end(),
            [](const CountryViewItem& a, const CountryViewItem& b) {
              return a.names.value(QStringLiteral("en"))
                         .toString()
                         .localeAwareCompare(b.names.value(QStringLiteral("en")).toString()) < 0;
            });
  emit countriesChanged();
  co_return;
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
