import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// One sign-in method's button: a full-size white button with the method's icon and label, or a
// compact bordered tile with the icon above a small grey label.
Item {
    id: button
    property string kind
    property bool compact: false
    signal tapped()
    objectName: "oauth_" + kind + (compact ? "_compact" : "")
    // [label, icon, compact label, tint the compact icon grey, the icon is one-colour ink]
    readonly property var look: ({
        otp: ["sign_in_otp", "smsIconBold", "auth_method_otp", true],
        form: ["", "lock", "auth_method_password", true],
        google: ["sign_in_google", "google", "auth_method_google", false],
        apple: ["sign_in_apple", "apple", "auth_method_apple", false, true],
        microsoft: ["sign_in_microsoft", "microsoftIcon", "auth_method_microsoft", false],
        passkey: ["sign_in_passkey", "fingerprintIcon", "auth_method_passkey", false, true]
    })[kind] || ["", "", "", false]
    readonly property string label: I18n.t(compact ? look[2] : look[0]) + I18n.refresh
    implicitHeight: compact ? 64 : 48
    implicitWidth: 120

    Rectangle {
        anchors.fill: parent
        radius: button.compact ? 14 : height / 2
        color: mouse.pressed ? Theme.surfacePressed : Theme.surface
        border.color: Theme.borderButton; border.width: 1
        Row {
            visible: !button.compact
            anchors.centerIn: parent
            spacing: Theme.spacingSm
            AppIcon { visible: button.look[1].length > 0 && button.look[0].length > 0; name: button.look[1]; width: 20; height: 20; color: button.look[4] ? Theme.iconTint : Theme.transparent; anchors.verticalCenter: parent.verticalCenter }
            Text { textFormat: Text.PlainText; objectName: "oauthLabel"; text: button.compact ? "" : button.label; font: TextStyles.medium(Theme.fontBodyLarge); color: Theme.textPrimary; anchors.verticalCenter: parent.verticalCenter }
        }
        Column {
            visible: button.compact
            anchors.centerIn: parent
            spacing: 6
            AppIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: button.look[1]; width: 22; height: 22
                color: button.look[3] ? Theme.textSubtle : button.look[4] ? Theme.iconTint : Theme.transparent
            }
            Text { textFormat: Text.PlainText; objectName: "oauthCompactLabel"; text: button.compact ? button.label : ""; font: TextStyles.medium(Theme.fontCaption); color: Theme.textSubtle; anchors.horizontalCenter: parent.horizontalCenter }
        }
        MouseArea { id: mouse; anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: button.tapped() }
    }
}
