#include "account/settings_controller.h"

#include "account/app_popup.h"
#include "account/current_user_controller.h"
#include "account/main_app_controller.h"
#include "account/main_app_router.h"
#include "account/main_entry_app_controller.h"
#include "account_domain/usecases/organizations_usecases.h"
#include "common/detached_task.h"
#include "desktop/app_router.h"
#include "desktop/url_launcher_utils.h"
#include "localization/translations.h"

#include <QUrl>

SuperSettingsController::SuperSettingsController(QObject* parent) : BaseGetXController(parent) {
  auto& user = currentUserController();
  connect(&user, &CurrentUserController::workspaceNameChanged, this,
          &SuperSettingsController::rowsChanged);
  connect(&user, &CurrentUserController::currentUserChanged, this,
          &SuperSettingsController::rowsChanged);
  connect(&user, &CurrentUserController::applicationsChanged, this,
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
  QList<SettingViewItem> rows{
      {QStringLiteral("workspace"), currentUserController().workspaceName(),
       SettingType::organizations},
      {QStringLiteral("notifications"), std::nullopt, SettingType::notifications},
      {QStringLiteral("devices"), std::nullopt, SettingType::devices},
      {QStringLiteral("security"), std::nullopt, SettingType::security},
      {QStringLiteral("privacy"), std::nullopt, SettingType::privacy}};
  if (currentUserController().hasCrmApp())
    rows << SettingViewItem{QStringLiteral("calls_recorder_key"), std::nullopt,
                            SettingType::callRecorder};
  rows << SettingViewItem{QStringLiteral("voice_and_language"), languageName(),
                          SettingType::changeLanguage}
       << SettingViewItem{QStringLiteral("sign_out"), std::nullopt, SettingType::logout};
  return {rows};
}

QVariantList SuperSettingsController::rowsForView() const {
  static const QHash<SettingType, QString> icons{
      {SettingType::organizations, "settingsWorkspace"},
      {SettingType::notifications, "settingsNotifications"},
      {SettingType::devices, "settingsDevices"},
      {SettingType::changeLanguage, "settingsLanguage"},
      {SettingType::logout, "settingsLogout"},
      {SettingType::security, "settingsSecurity"},
      {SettingType::privacy, "settingsPrivacy"},
      {SettingType::callRecorder, "settingsRecorder"}};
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
    case SettingType::security:
      AppPopup::openBiometricsTogglesPopUp();
      break;
    case SettingType::privacy:
      // The device permissions belong to the relationship mini-app, which the shell opens first.
      emitEvent(EventViewModel{QStringLiteral("openPermission"), {}});
      break;
    case SettingType::callRecorder:
      offerCallRecorder();
      break;
  }
}

void SuperSettingsController::offerCallRecorder() {
  std::optional<QString> token;
  for (const auto& app : currentUserController().applications())
    if (app.type == ApplicationType::crm || app.type == ApplicationType::crmFinance) {
      token = app.token;
      break;
    }
  if (!token) return;
  launchUseCase<CrmIntegrationEntity, ValidateCrmIntegrationParams>(
      getUseCase<ValidateCrmIntegrationUseCase>(), ValidateCrmIntegrationParams{*token},
      {QStringLiteral("validateCrmIntegration")}, [](const Either<CrmIntegrationEntity>& result) {
        if (!result) return;
        if (!result->isActive) {
          AppRouter::showSnackBar(QStringLiteral("call_recorder_not_active"), true);
          return;
        }
        const std::optional<QString> address = result->downloadUrl;
        AppPopup::openCrmIntegrationPopUpWidgetPopUp(
            [address] {
              // Only a web address goes to the browser; anything else the CRM sent is dropped.
              if (address && QUrl(*address).scheme() == QLatin1String("https"))
                UrlLauncherUtils::launchBasicUrl(*address);
            },
            result->version);
      });
}

void SuperSettingsController::chooseLanguage(const QString& code) {
  mainEntryAppController().changeLanguageApp(code);
}

#include "moc_settings_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
