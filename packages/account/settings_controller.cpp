#include "account/settings_controller.h"

#include "account/app_popup.h"
#include "account/current_user_controller.h"
#include "account/main_app_controller.h"
#include "account/main_app_router.h"
#include "account/main_entry_app_controller.h"
#include "common/detached_task.h"
#include "desktop/app_router.h"
#include "localization/translations.h"

SuperSettingsController::SuperSettingsController(QObject* parent) : BaseGetXController(parent) {
  auto& user = currentUserController();
  connect(&user, &CurrentUserController::workspaceNameChanged, this,
          &SuperSettingsController::rowsChanged);
  connect(&user, &CurrentUserController::currentUserChanged, this,
          &SuperSettingsController::rowsChanged);
  connect(&mainSuperAppController(), &MainSuperAppController::currentLanguageChanged, this,
          &SuperSettingsController::rowsChanged);
  connect(&Translations::instance(), &Translations::tableChanged, this,
          &SuperSettingsController::rowsChanged);
}

QString SuperSettingsController::languageName() const {
  const QString code = mainSuperAppController().currentLanguage();
  if (code == QLatin1String("ro")) return ::tr(QStringLiteral("romanian"));
  if (code == QLatin1String("ru")) return ::tr(QStringLiteral("russian"));
  return ::tr(QStringLiteral("english"));
}

QList<QList<SettingViewItem>> SuperSettingsController::sections() const {
  return {{
      {QStringLiteral("workspace"), currentUserController().workspaceName(),
       SettingType::organizations},
      {QStringLiteral("notifications"), std::nullopt, SettingType::notifications},
      {QStringLiteral("devices"), std::nullopt, SettingType::devices},
      {QStringLiteral("voice_and_language"), languageName(), SettingType::changeLanguage},
      {QStringLiteral("sign_out"), std::nullopt, SettingType::logout},
  }};
}

QVariantList SuperSettingsController::rowsForView() const {
  static const QHash<SettingType, QString> icons{
      {SettingType::organizations, "settingsWorkspace"},
      {SettingType::notifications, "settingsNotifications"},
      {SettingType::devices, "settingsDevices"},
      {SettingType::changeLanguage, "settingsLanguage"},
      {SettingType::logout, "settingsLogout"}};
  QVariantList rows;
  for (const SettingViewItem& item : sections().value(0))
    rows << QVariantMap{{"titleKey", item.titleKey},
                        {"value", item.value.value_or(QString())},
                        {"type", int(item.type)},
                        {"icon", icons.value(item.type)},
                        {"chevron", item.type != SettingType::logout}};
  return rows;
}

void SuperSettingsController::startPage() {
  start();
  detachLogged(currentUserController().loadWorkspaceName(), "loadWorkspaceName");
}

void SuperSettingsController::tapRow(int type) {
  switch (SettingType(type)) {
    case SettingType::organizations:
      [](QString email) -> QCoro::Task<void> {
        co_await MainAppRouter::openOrganizationsSheet(email);
        co_await currentUserController().loadWorkspaceName();
      }(currentUserController().email());
      break;
    case SettingType::notifications:
      MainAppRouter::openNotificationSettingsSheet();
      break;
    case SettingType::devices:
      MainAppRouter::openDeviceManagerPage();
      break;
    case SettingType::changeLanguage:
      AppPopup::openChangeLanguagePage();
      break;
    case SettingType::logout:
      emitEvent(EventViewModel{QStringLiteral("logout"), {}});
      break;
  }
}

void SuperSettingsController::chooseLanguage(const QString& code) {
  mainEntryAppController().changeLanguageApp(code);
}

#include "moc_settings_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
