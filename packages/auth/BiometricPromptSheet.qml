import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// The biometric prompt: asks the member for a finger on the reader while the check waits for it.
// "cancel" closes the sheet, which stops the check; the check's end closes it too.
Item {
    id: sheet
    objectName: "biometricPrompt"
    signal closeRequested()
    width: 480
    implicitHeight: column.implicitHeight + 48

    Column {
        id: column
        x: 24; y: 24; width: sheet.width - 48
        spacing: Theme.spacingM
        Text {
            objectName: "biometricPromptTitle"
            textFormat: Text.PlainText
            Accessible.role: Accessible.Heading; Accessible.name: text
            width: parent.width; horizontalAlignment: Text.AlignHCenter; wrapMode: Text.Wrap
            text: I18n.t("authenticate") + I18n.refresh
            font: TextStyles.bold(Theme.fontHeading); color: Theme.textPrimary
        }
        AppIcon {
            objectName: "biometricPromptIcon"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 64; height: 64
            name: "fingerprintIcon"
            color: Theme.accent
        }
        Text {
            objectName: "biometricPromptReason"
            textFormat: Text.PlainText
            Accessible.role: Accessible.StaticText; Accessible.name: text
            width: parent.width; horizontalAlignment: Text.AlignHCenter; wrapMode: Text.Wrap
            text: I18n.t("use_biometrics") + I18n.refresh
            font: TextStyles.regular(Theme.fontBodyLarge); color: Theme.textSecondary
        }
        Item { width: 1; height: Theme.spacingS }
        ButtonWidget {
            objectName: "biometricPromptCancel"
            width: parent.width
            text: "cancel"
            backgroundColor: Theme.background
            textColor: Theme.textPrimary
            borderColor: Theme.borderInput
            onPressed: sheet.closeRequested()
        }
    }
}
