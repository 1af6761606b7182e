#pragma once
// The popups of the account pages (settings, device manager, sign-in, onboarding, deep links).
// Their sheets carry no header of their own: they close by a tap outside (when dismissible) or by
// the content's own buttons.
#include <QColor>
#include <QMarginsF>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

#include "account/device_manager_controller.h"

// The named values of a yes-or-no question.
struct AccountActionOptions {
  QString confirmTextKey;  // "confirm" when empty
  QColor confirmButtonColor;
  QString icon;
  bool isDismissible = true;
  std::function<void()> onConfirm;  // runs once the sheet has closed on "confirm"
  std::function<void()> onCancel;   // runs as "cancel" closes the sheet
};

namespace ui_kit {
class PopupCallback;
}

// How the account pages' sheet opener shows its sheet.
struct AccountSheetOptions {
  std::optional<QMarginsF> contentPadding;  // 16 at the sides when absent
  bool isDismissible = true;
  // Whether the sheet may grow past half the window: always so here, where a sheet is as tall as
  // its content (within the window) or a centred dialog.
  bool isScrollControlled = false;
  QString routeName;  // the generated name when empty
};

class AppPopup {
public:
  static constexpr const char* languageSheet = "qrc:/Tarvo/Account/AccountLanguageSheet.qml";
  static constexpr const char* crmIntegrationSheet =
      "qrc:/Tarvo/Account/CrmIntegrationPopUpWidget.qml";
  static constexpr const char* biometricsSheet = "qrc:/Tarvo/Auth/BiometricsTogglesPopupWidget.qml";
  static constexpr const char* scannerSheet = "qrc:/Tarvo/UiKit/ScannerPagePopUp.qml";
  static constexpr const char* scannerRouteName = "PageRoutes.qrScannerPage";
  static constexpr const char* devicePairDialog = "qrc:/Tarvo/Account/DevicePairPopUpWidget.qml";
  static constexpr const char* meetingJoinDialog = "qrc:/Tarvo/Account/MeetingJoinDialog.qml";

  // The language sheet, shown from the settings page and from the signed-out pages
  // (onboarding, sign-in, one-time code): it is handed the current language code, and a choice
  // other than it switches and stores the program's language.
  static void openChangeLanguagePage();
  // A yes-or-no question titled `titleKey` over `descriptionKey` (texts as given, translated by
  // the sheet), in the kit's question sheet without a header. Completes when the sheet has
  // closed: with whether it was confirmed.
  static QCoro::Task<bool> actionPopup(QString descriptionKey, QString titleKey,
                                       AccountActionOptions options = {});
  // A centred message of one button through the shared kit's opener; the button closes it, then
  // runs `confirm` (when given). Returns once it is up.
  static void openMessagePopupWidget(const QString& descriptionKey, std::function<void()> confirm,
                                     const QString& titleKey, const QString& buttonText = {},
                                     const QString& icon = {});

  // The CRM call-recorder offer: `version` in a badge when known; its "confirm" closes the sheet
  // and then runs `done`. Returns once it is up.
  static void openCrmIntegrationPopUpWidgetPopUp(std::function<void()> done,
                                                 const std::optional<QString>& version);
  // The sign-in methods sheet of the signed-in member. Returns once it is up.
  static void openBiometricsTogglesPopUp();
  // The code scanner; each code it reads goes to `onResult` (the sheet stays up: the caller
  // closes it). Returns once it is up.
  // `onClosed` runs once the scanner, when it was shown, has closed, with or without a code.
  static void openScanCardWidgetPopUp(std::function<void(const QString&)> onResult,
                                      std::function<void()> onClosed = {});
  // Asks whether a device may sign in: `item` (the scanned device) or else `deviceName` names it.
  // "allow" and "deny" run their action and close the dialog, so does the close mark with
  // `onDeny`; a tap outside closes it with neither. Returns once it is up.
  static void openDeviceParingPopupWidget(const QString& icon, std::function<void()> onAllow,
                                          std::function<void()> onDeny,
                                          const std::optional<QString>& deviceName = {},
                                          const std::optional<SessionDeviceViewItem>& item = {});

private:
  // Shows `content` in the shared sheet frame with no header of its own; completes when the
  // sheet has closed, with what it closed with. The callbacks go with the sheet.
  static QCoro::Task<QVariant> openBottomSheet(QString content, QVariantMap properties,
                                               bool enableDrag, AccountSheetOptions options,
                                               QList<ui_kit::PopupCallback*> callbacks = {});
};
