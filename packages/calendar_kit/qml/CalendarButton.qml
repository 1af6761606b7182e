import QtQuick
import Tarvo.UiKit
import Tarvo.Localization

// A calendar action button: filled (the primary green, white label) or outlined (white, grey
// border, dark label); the label is a translation key. Disabled ones are greyed and ignore presses.
Rectangle {
    id: button
    property string textKey
    property string text: I18n.t(textKey) + I18n.refresh
    property bool filled: false
    property bool busy: false
    property real fontSize: Theme.fontBody
    // An icon before the label, in the label's colour; none when empty.
    property string icon
    property real iconSize: 16
    signal clicked()
    implicitWidth: content.implicitWidth + 28
    implicitHeight: 36
    radius: 10
    color: !enabled ? Theme.neutral : (filled ? Theme.accent : Theme.surface)
    border.width: filled ? 0 : 1
    border.color: Theme.border
    opacity: enabled ? 1 : 0.4
    Accessible.role: Accessible.Button
    Accessible.name: button.text
    Accessible.onPressAction: if (button.enabled && !button.busy) button.clicked()

    Row {
        id: content
        anchors.centerIn: parent
        visible: !button.busy
        spacing: 8
        AppIcon {
            visible: button.icon.length > 0
            anchors.verticalCenter: parent.verticalCenter
            width: button.iconSize; height: button.iconSize
            name: button.icon
            color: label.color
        }
        Text {
            id: label
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            font: TextStyles.bold(button.fontSize)
            color: button.filled ? Theme.textOnAccent : Theme.textPrimary
        }
    }
    LoadingIndicatorWidget {
        anchors.centerIn: parent
        visible: button.busy
        width: 18; height: 18
    }
    MouseArea {
        anchors.fill: parent
        enabled: button.enabled && !button.busy
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }
}
