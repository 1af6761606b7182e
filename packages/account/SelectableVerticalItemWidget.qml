import QtQuick
import Tarvo.UiKit
// One entry of a single-choice list of organisations: a white card with rounded corners, a filled
// check circle when selected or an empty circle otherwise, and the title on at most two lines.
// `tapped` on a click or the assistive press; the owner decides what a tap selects.
Rectangle {
    id: item
    property string title
    property bool selected: false
    signal tapped()
    width: parent ? parent.width : 320
    height: 56
    radius: Theme.radiusM
    color: Theme.surface
    border.color: selected ? Theme.accent : Theme.border
    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.selected: selected
    Accessible.onPressAction: item.tapped()
    Rectangle {
        id: circle
        objectName: "selectableCircle"
        x: 14; anchors.verticalCenter: parent.verticalCenter
        width: 20; height: 20; radius: 10
        color: item.selected ? Theme.accent : Theme.transparent
        border.color: item.selected ? Theme.accent : Theme.borderRadio; border.width: 2
        AppIcon {
            objectName: "selectableCheck"
            visible: item.selected
            anchors.centerIn: parent
            width: 14; height: 14; name: "expandedCheckmark"; color: Theme.textOnAccent
        }
    }
    Text {
        textFormat: Text.PlainText
        anchors.left: circle.right; anchors.leftMargin: 12; anchors.right: parent.right; anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        text: item.title; maximumLineCount: 2; wrapMode: Text.WordWrap; elide: Text.ElideRight
        font: item.selected ? TextStyles.bold(Theme.fontBodyLarge) : TextStyles.medium(Theme.fontBodyLarge)
        color: Theme.textPrimary
    }
    MouseArea { anchors.fill: parent; onClicked: item.tapped() }
}
