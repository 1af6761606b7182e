import QtQuick
import Tarvo.UiKit
// One answer option: filled with a check when selected, white with a border (and its icon)
// otherwise; drawn faint when dimmed.
Rectangle {
    id: chip
    property string label
    property string icon
    property color tone: Theme.accent
    property bool selected: false
    property bool dimmed: false
    property var tapAction: null
    objectName: "agentOption_" + label
    implicitWidth: row.implicitWidth + 24
    implicitHeight: 32
    radius: 16
    color: selected ? tone : Theme.surface
    border.color: selected ? tone : Theme.border
    opacity: dimmed ? 0.4 : 1
    Behavior on color { ColorAnimation { duration: 200 } }
    Behavior on opacity { NumberAnimation { duration: 200 } }
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: if (chip.tapAction) chip.tapAction()
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        AppIcon {
            visible: chip.selected || chip.icon.length > 0
            width: 14; height: 14; anchors.verticalCenter: parent.verticalCenter
            name: chip.selected ? "simpleCheckMark" : chip.icon
            color: chip.selected ? Theme.textOnAccent : Theme.textSecondary
        }
        Text { textFormat: Text.PlainText; text: chip.label; font: TextStyles.medium(Theme.fontSmall); color: chip.selected ? Theme.textOnAccent : Theme.textPrimary }
    }
    MouseArea { anchors.fill: parent; enabled: chip.tapAction !== null; cursorShape: Qt.PointingHandCursor; onClicked: chip.tapAction() }
}
