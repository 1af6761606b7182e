/*
 * Gives each settings row kind its text by a switch that picks the bare name, to which a common
 * prefix is then added. Names are tied to enumerators and not to positions, so reordering the enum
 * leaves these texts as they are, though it would shift the row icons.
 */
#include "account_domain/entities/setting_type.h"

QString enumText(SettingType type) {
  // Set before the switch so that the pointer is valid even for a number outside the enumeration,
  // which matches no case.
  const char* name = "";
  // There is no default case, which lets a compiler warn when a new kind has no name here.
  switch (type) {
    case SettingType::accountInformation:
      name = "accountInformation";
      break;
    case SettingType::resources:
      name = "resources";
      break;
    case SettingType::support:
      name = "support";
      break;
    case SettingType::security:
      name = "security";
      break;
    case SettingType::learn:
      name = "learn";
      break;
    case SettingType::business:
      name = "business";
      break;
    case SettingType::privacy:
      name = "privacy";
      break;
    case SettingType::groups:
      name = "groups";
      break;
    case SettingType::tags:
      name = "tags";
      break;
    case SettingType::changePassword:
      name = "changePassword";
      break;
    case SettingType::sync:
      name = "sync";
      break;
    case SettingType::darkMode:
      name = "darkMode";
      break;
    case SettingType::review:
      name = "review";
      break;
    case SettingType::custom:
      name = "custom";
      break;
    case SettingType::none:
      name = "none";
      break;
    case SettingType::deleteAccount:
      name = "deleteAccount";
      break;
    case SettingType::changeLanguage:
      name = "changeLanguage";
      break;
    case SettingType::notifications:
      name = "notifications";
      break;
    case SettingType::logout:
      name = "logout";
      break;
    case SettingType::organizations:
      name = "organizations";
      break;
    case SettingType::templates:
      name = "templates";
      break;
    case SettingType::devices:
      name = "devices";
      break;
    case SettingType::recordings:
      name = "recordings";
      break;
  }
  // For darkMode the result is "SettingType.darkMode". QLatin1String wraps the literal without
  // copying it, which suits these plain ASCII names.
  return QStringLiteral("SettingType.") + QLatin1String(name);
}
