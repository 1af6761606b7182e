import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Auth
// The security sheet of the settings: the standard sign-in, always on, and biometric sign-in,
// which starts off each time the sheet opens. Where this computer has no reader to check with,
// the sheet says so under the rows.
BaseView {
    id: popup
    objectName: "biometricsTogglesPopup"
    property alias controller: security
    signal closeRequested()
    width: 480
    implicitHeight: 320
    pendingIds: ["updateContact", "setBiometricPreference"]

    BiometricsToggleController { id: security; objectName: "togglesController" }
    Component.onCompleted: security.initSettings()

    builder: Component {
        Item {
            Column {
                id: column
                x: 24; y: 20; width: popup.width - 48; spacing: 20
                Component.onCompleted: popup.implicitHeight = Qt.binding(function() { return column.implicitHeight + 40 })
                Row {
                    spacing: Theme.spacingM
                    AppNavBarCircleButton { objectName: "biometricsBack"; icon: "chevronLeftThin"; onPressedAction: function() { popup.closeRequested() } }
                    Text {
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        text: I18n.t("account_settings") + " \\" + I18n.refresh
                        font: TextStyles.bold(Theme.fontSubtitle); color: Theme.textMuted
                    }
                    Text {
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        text: I18n.t("security") + I18n.refresh
                        font: TextStyles.bold(Theme.fontSubtitle); color: Theme.textPrimary
                    }
                }
                ListTogglesWidget {
                    objectName: "signInToggles"
                    width: parent.width
                    toggles: security.rows
                    onChanged: function(value, toggle) { security.handleToggle(value, toggle) }
                }
                Text {
                    objectName: "biometricsUnavailable"
                    Accessible.role: Accessible.StaticText; Accessible.name: text
                    visible: !security.biometricsAvailable
                    width: parent.width; wrapMode: Text.WordWrap
                    textFormat: Text.PlainText
                    text: I18n.t("biometrics_unavailable") + I18n.refresh
                    font: TextStyles.regular(Theme.fontSmall); color: Theme.textSecondary
                }
            }
        }
    }
}
