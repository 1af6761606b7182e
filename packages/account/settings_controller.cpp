/*
 * Builds the settings rows and carries out what a tap on one of them asks for. sections() reads
 * the live workspace name and language, rowsForView() flattens that into maps for the view, and
 * tapRow() gets a row's type back as an int. No row is cached: changes elsewhere arrive as signals
 * that are passed on as rowsChanged, after which the view can read the rows again.
 */
#include "account/settings_controller.h"

#include "account/app_popup.h"
#include "account/current_user_controller.h"
#include "account/main_app_controller.h"
#include "account/main_app_router.h"
#include "account/main_entry_app_controller.h"
#include "common/detached_task.h"
#include "localization/translations.h"

// The sources are shared objects reached through accessors; passing this as the receiver lets Qt
// drop the connections when the controller is destroyed.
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
  // The leading :: picks the global tr; inside a QObject class a bare tr would find the static
  // member instead. Codes other than "ro" and "ru", an empty one included, read as English.
  if (code == QLatin1String("ro")) return ::tr(QStringLiteral("romanian"));
  if (code == QLatin1String("ru")) return ::tr(QStringLiteral("russian"));
  return ::tr(QStringLiteral("english"));
}

// All rows sit in one section, the only one rowsForView() reads, so a row placed in a second
// section would not be shown.
QList<QList<SettingViewItem>> SuperSettingsController::sections() const {
  // Security is the one way to the sign-in methods sheet, and privacy the one that asks the shell
  // for the relationship mini-app's permissions page.
  return {{{QStringLiteral("workspace"), currentUserController().workspaceName(),
            SettingType::organizations},
           {QStringLiteral("notifications"), std::nullopt, SettingType::notifications},
           {QStringLiteral("devices"), std::nullopt, SettingType::devices},
           {QStringLiteral("security"), std::nullopt, SettingType::security},
           {QStringLiteral("privacy"), std::nullopt, SettingType::privacy},
           {QStringLiteral("voice_and_language"), languageName(), SettingType::changeLanguage},
           {QStringLiteral("sign_out"), std::nullopt, SettingType::logout}}};
}

QVariantList SuperSettingsController::rowsForView() const {
  // A type missing from this table gets an empty icon name, so a new row needs an entry here as
  // well as a case in tapRow().
  static const QHash<SettingType, QString> icons{
      {SettingType::organizations, "settingsWorkspace"},
      {SettingType::notifications, "settingsNotifications"},
      {SettingType::devices, "settingsDevices"},
      {SettingType::changeLanguage, "settingsLanguage"},
      {SettingType::logout, "settingsLogout"},
      {SettingType::security, "settingsSecurity"},
      {SettingType::privacy, "settingsPrivacy"}};
  QVariantList rows;
  for (const SettingViewItem& item : sections().value(0))
    rows << QVariantMap{{"titleKey", item.titleKey},
                        {"value", item.value.value_or(QString())},
                        {"type", int(item.type)},
                        {"workspace", item.type == SettingType::organizations},
                        {"signOut", item.type == SettingType::logout},
                        {"icon", icons.value(item.type)},
                        {"chevron", item.type != SettingType::logout}};
  return rows;
}

void SuperSettingsController::startPage() {
  start();
  // Runs detached, so the rows first show the name already held and refresh when
  // workspaceNameChanged arrives.
  detachLogged(currentUserController().loadWorkspaceName(), "loadWorkspaceName");
}

void SuperSettingsController::tapRow(int type) {
  switch (SettingType(type)) {
    case SettingType::organizations:
      // The e-mail is a parameter, not a capture: parameters are copied into the coroutine's
      // frame, while captures would die with the temporary lambda at the end of this statement,
      // before the sheet's await resumes.
      [](QString email) -> QCoro::Task<void> {
        co_await MainAppRouter::openOrganizationsSheet(email);
        // Waits for the sheet's task to end, since a choice made there can change the name shown
        // in the workspace row.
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
      // Only announces the request; the sign-out itself is left to whoever handles the event.
      emitEvent(EventViewModel{QStringLiteral("logout"), {}});
      break;
    case SettingType::security:
      AppPopup::openBiometricsTogglesPopUp();
      break;
    case SettingType::privacy:
      // The device permissions belong to the relationship mini-app, which the shell opens first.
      emitEvent(EventViewModel{QStringLiteral("openPermission"), {}});
      break;
    default:
      break;
  }
}

// Changes no row directly: the new language name shows once currentLanguageChanged or tableChanged
// triggers rowsChanged.
void SuperSettingsController::chooseLanguage(const QString& code) {
  mainEntryAppController().changeLanguageApp(code);
}

#include "moc_settings_controller.cpp"  // NOLINT(bugprone-suspicious-include): moc output, compiled here
