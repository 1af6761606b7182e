/*
 * Maps two enums to what a settings screen shows: a setting kind to an icon reference, a
 * section-filter kind to a translated title. Both mappings are plain switches without shared
 * state, so calls may come in any order. Each has a fallback for values its cases do not settle:
 * the play-record icon for settings, the standard login title for filters.
 */
#include "ui_kit/util/enums_mapping.h"

#include "localization/translations.h"

namespace {
// Leaves the height absent and the tint off; an icon that needs a height but no grey is built as
// an `AppIconRef` directly, as darkMode is with 24.
AppIconRef plain(const char* name) { return {QString::fromLatin1(name), std::nullopt, false}; }
// Without a second argument the height stays absent: `grey("lock")` is tinted at the icon's own
// size, `grey("profileInactive", 24)` is tinted with a nominal 24.
AppIconRef grey(const char* name, std::optional<double> height = std::nullopt) {
  return {QString::fromLatin1(name), height, true};
}
}  // namespace

std::optional<AppIconRef> icon(SettingType type) {
  switch (type) {
    case SettingType::accountInformation:
      return grey("profileInactive", 24);
    case SettingType::resources:
      return plain("category");
    case SettingType::support:
      return plain("messageQuestion");
    case SettingType::security:
      return grey("lock");
    case SettingType::learn:
      return plain("teacher");
    case SettingType::business:
      return plain("briefcase");
    case SettingType::privacy:
      return plain("documentText");
    case SettingType::groups:
      return plain("profile2user");
    case SettingType::tags:
      return grey("tagPriceBold");
    case SettingType::changePassword:
      return plain("lockOption");
    case SettingType::sync:
      return plain("sync");
    case SettingType::darkMode:
      return AppIconRef{QStringLiteral("moon"), 24, false};
    case SettingType::review:
      return plain("star");
    // These two kinds have no icon, so callers must handle an empty result before reading the
    // name.
    case SettingType::custom:
    case SettingType::none:
      return std::nullopt;
    case SettingType::deleteAccount:
      return plain("bin");
    case SettingType::changeLanguage:
      return AppIconRef{QStringLiteral("languageSquare"), 16, false};
    case SettingType::notifications:
      return plain("notification");
    case SettingType::logout:
      return plain("logoutSettings");
    case SettingType::organizations:
      return plain("briefcase");
    case SettingType::templates:
      return grey("smsIconBold", 16);
    case SettingType::devices:
      return grey("deviceShareIcon", 16);
    // Leaves the switch for the shared return below, which also catches a value that matches no
    // case.
    case SettingType::recordings:
      break;
  }
  // Every kind after the devices row.
  return grey("playRecordIcon", 16);
}

QString title(SectionFilterType type) {
  // Set before the switch so that the key is never null, even for a value without a case.
  const char* key = "standard_login";  // jwtLogin and any later kind
  switch (type) {
    case SectionFilterType::tags:
      key = "tags";
      break;
    case SectionFilterType::leads:
      key = "leads";
      break;
    case SectionFilterType::opportunities:
      key = "opportunities";
      break;
    case SectionFilterType::notifications:
      key = "notifications";
      break;
    case SectionFilterType::contacts:
      key = "contacts";
      break;
    case SectionFilterType::bidirectionalSync:
      key = "bidirectional_sync";
      break;
    case SectionFilterType::crmSynchronized:
      key = "crm_synchronized";
      break;
    case SectionFilterType::groupsAndSubgroups:
      key = "groups_and_subgroups";
      break;
    case SectionFilterType::biometricLogin:
      key = "biometrics_login";
      break;
    case SectionFilterType::jwtLogin:
      break;
  }
  // The switch picks only the key; the lookup happens here on each call, so no translated text is
  // kept between calls.
  return tr(QString::fromLatin1(key));
}
