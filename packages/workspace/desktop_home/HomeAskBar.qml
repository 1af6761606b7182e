import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Account
import Tarvo.Workspace

// The ask bar: a sparkle, a one-line field with its hint, the key hint and a send mark. It only
// holds the text: nothing is submitted yet.
Rectangle {
    id: bar
    objectName: "askBar"
    property alias text: field.text
    property string keyHint
    height: 52
    radius: Theme.radiusM
    color: Theme.surface
    border.width: 1
    border.color: field.activeFocus ? Theme.accent : Theme.borderStrong

    AppIcon {
        id: sparkle
        anchors { left: parent.left; leftMargin: Theme.spacingL; verticalCenter: parent.verticalCenter }
        width: 18; height: 18; name: "sparkle"; color: Theme.accent
    }
    TextField {
        id: field
        objectName: "askField"
        anchors { left: sparkle.right; leftMargin: Theme.spacingS; right: keys.left; rightMargin: Theme.spacingS; verticalCenter: parent.verticalCenter }
        placeholderText: I18n.t("home_ask_placeholder") + I18n.refresh
        placeholderTextColor: Theme.placeholder
        color: Theme.textPrimary
        font: TextStyles.regular(Theme.fontBodyLarge)
        background: null
        leftPadding: 0; rightPadding: 0
    }
    Rectangle {
        id: keys
        objectName: "askKeyHint"
        anchors { right: send.left; rightMargin: Theme.spacingS; verticalCenter: parent.verticalCenter }
        width: keyText.implicitWidth + 12; height: 24; radius: 6
        color: Theme.surfaceChip
        border.width: 1; border.color: Theme.border
        Text { id: keyText; textFormat: Text.PlainText; anchors.centerIn: parent; text: bar.keyHint; font: HomeFonts.mono(Theme.fontCaption); color: Theme.textTertiary }
    }
    Rectangle {
        id: send
        anchors { right: parent.right; rightMargin: Theme.spacingSm; verticalCenter: parent.verticalCenter }
        width: 32; height: 32; radius: Theme.radiusS
        color: Theme.accent
        AppIcon { anchors.centerIn: parent; width: 16; height: 16; name: "arrowUp"; color: Theme.textOnAccent }
    }
}
