import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Auth
// The security sheet of the settings: the standard sign-in, always on, and biometric sign-in
// where this computer offers a biometric check; without one the sheet says so instead.
Rectangle {
    id: popup
    objectName: "biometricsTogglesPopup"
    property string memberId
    property alias controller: toggles
    signal closeRequested()
    color: Theme.surface
    radius: 20
    width: 480; height: 320

    BiometricsToggleController { id: toggles; objectName: "togglesController" }
    Component.onCompleted: { toggles.memberId = memberId; toggles.initSettings() }

    Column {
        x: 24; y: 20; width: parent.width - 48; spacing: 20
        Row {
            spacing: Theme.spacingM
            AppNavBarCircleButton { objectName: "biometricsBack"; icon: "chevronLeftThin"; onPressedAction: function() { popup.closeRequested() } }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: I18n.t("account_settings") + " \\" + I18n.refresh
                font: TextStyles.bold(Theme.fontSubtitle); color: Theme.textMuted
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: I18n.t("security") + I18n.refresh
                font: TextStyles.bold(Theme.fontSubtitle); color: Theme.textPrimary
            }
        }
        Text {
            objectName: "biometricsUnavailable"
            Accessible.role: Accessible.StaticText; Accessible.name: text
            visible: !toggles.biometricsSupported
            width: parent.width; wrapMode: Text.WordWrap
            text: I18n.t("biometrics_unavailable") + I18n.refresh
            font: TextStyles.regular(Theme.fontSmall); color: Theme.textSecondary
        }
        Repeater {
            model: toggles.rows
            delegate: Rectangle {
                objectName: "toggleRow_" + modelData.type
                width: parent.width; height: 68; radius: 14
                color: Theme.background
                opacity: modelData.changeable ? 1 : 0.6
                Column {
                    x: 16; anchors.verticalCenter: parent.verticalCenter; width: parent.width - 100; spacing: Theme.spacingXs
                    Text { textFormat: Text.PlainText; Accessible.role: Accessible.StaticText; Accessible.name: text; text: I18n.t(modelData.titleKey) + I18n.refresh; font: TextStyles.bold(Theme.fontBodyLarge); color: Theme.textPrimary }
                    Text { textFormat: Text.PlainText; width: parent.width; elide: Text.ElideRight; text: I18n.t(modelData.descriptionKey) + I18n.refresh; font: TextStyles.regular(Theme.fontCaption); color: Theme.textSubtle }
                }
                Rectangle {
                    objectName: "toggleSwitch_" + modelData.type
                    property bool on: modelData.value
                    anchors.right: parent.right; anchors.rightMargin: 16; anchors.verticalCenter: parent.verticalCenter
                    width: 44; height: 26; radius: 13
                    color: on ? Theme.accent : Theme.borderInput
                    Rectangle { width: 22; height: 22; radius: 11; y: 2; x: parent.on ? 20 : 2; color: Theme.textOnAccent }
                    MouseArea {
                        anchors.fill: parent
                        enabled: modelData.changeable
                        onClicked: toggles.handleToggle(!modelData.value, index)
                    }
                }
            }
        }
    }
}
