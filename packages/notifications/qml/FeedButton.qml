import QtQuick
import Tarvo.UiKit
import Tarvo.Notifications

// A button of the notifications list and the activity feed: filled (teal, white label), or
// outlined (white with a thin border); `large` gives the wider padding and the stronger border.
// It shrinks a little while pressed.
Rectangle {
    id: button
    property string label
    property string icon
    property bool filled: false
    property bool large: false
    property real fixedHeight: 0
    property real radiusOverride: -1
    // The label's colour of an outlined button (a filled one is always white).
    property color labelColor: Theme.textPrimary
    // An outlined button whose label is as strong as a filled one's.
    property bool boldLabel: false
    signal clicked()
    implicitWidth: content.implicitWidth + (large || filled ? 32 : 24)
    implicitHeight: fixedHeight > 0 ? fixedHeight : content.implicitHeight + (large || filled ? 22 : 16)
    width: implicitWidth; height: implicitHeight
    radius: radiusOverride >= 0 ? radiusOverride : (large || filled ? 10 : 9)
    color: filled ? Theme.accent : Theme.surface
    border.width: filled ? 0 : 1
    border.color: large ? FeedColors.lineLarge : FeedColors.line
    scale: area.pressed ? 0.97 : 1
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: button.clicked()

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 8
        AppIcon {
            visible: button.icon.length > 0
            anchors.verticalCenter: parent.verticalCenter
            width: 16; height: 16; name: button.icon
            color: button.filled ? Theme.textOnAccent : Theme.textPrimary
        }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: button.label
            font: button.filled || button.boldLabel ? TextStyles.bold(button.filled || button.large ? 14 : 13) : TextStyles.medium(button.large ? 14 : 13)
            color: button.filled ? Theme.textOnAccent : button.labelColor
        }
    }
    MouseArea { id: area; anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: button.clicked() }
}
