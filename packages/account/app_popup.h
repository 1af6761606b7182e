#pragma once
// The popups of the account pages (settings, device manager, sign-in, onboarding, deep links).
// Their sheets carry no header of their own: they close by a tap outside (when dismissible) or by
// the content's own buttons.
#include <QColor>
#include <QString>
#include <functional>

#include <qcoro/qcorotask.h>

// The named values of a yes-or-no question.
struct AccountActionOptions {
  QString confirmTextKey;  // "confirm" when empty
  QColor confirmButtonColor;
  QString icon;
  bool isDismissible = true;
  std::function<void()> onConfirm;  // runs once the sheet has closed on "confirm"
  std::function<void()> onCancel;   // runs as "cancel" closes the sheet
};

class AppPopup {
public:
  static constexpr const char* languageSheet = "qrc:/Tarvo/Account/AccountLanguageSheet.qml";
  static constexpr const char* actionSheet = "qrc:/Tarvo/Account/AccountActionPopup.qml";

  // The language sheet, shown from the settings page and from the signed-out pages
  // (onboarding, sign-in, one-time code): it is handed the current language code, and a choice
  // other than it switches and stores the program's language.
  static void openChangeLanguagePage();
  // A yes-or-no question titled `titleKey` over `descriptionKey` (texts as given, translated by
  // the sheet). Completes when the sheet has closed: with whether it was confirmed.
  static QCoro::Task<bool> actionPopup(QString descriptionKey, QString titleKey,
                                       AccountActionOptions options = {});
  // A centred message of one button through the shared kit's opener; the button runs `confirm`.
  // Returns once it is up.
  static void openMessagePopupWidget(const QString& descriptionKey, std::function<void()> confirm,
                                     const QString& titleKey, const QString& buttonText = {},
                                     const QString& icon = {});
};
