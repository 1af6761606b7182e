#pragma once
#include <QString>

// Kinds of rows on the settings pages. The order is fixed: row icons are chosen by position.
enum class SettingType {
  accountInformation,  // 0
  resources,           // 1
  support,             // 2
  security,            // 3
  learn,               // 4
  business,            // 5
  privacy,             // 6
  groups,              // 7
  tags,                // 8
  changePassword,      // 9
  sync,                // 10
  darkMode,            // 11
  review,              // 12
  custom,              // 13
  none,                // 14
  deleteAccount,       // 15
  changeLanguage,      // 16
  notifications,       // 17
  logout,              // 18
  organizations,       // 19
  templates,           // 20
  devices,             // 21
  recordings,          // 22
};

// "SettingType." followed by the kind's name.
QString enumText(SettingType type);
