#pragma once
// The sheets several screens open the same way. The language sheet is shown from the settings page
// and from the signed-out pages (onboarding, sign-in, one-time code): it is handed the current
// language code, and a choice other than it switches and stores the program's language.
class AppPopup {
public:
  static void openChangeLanguagePage();
  static constexpr const char* languageSheet = "qrc:/Tarvo/Account/AccountLanguageSheet.qml";
};
