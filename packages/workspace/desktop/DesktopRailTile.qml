import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Account
import Tarvo.Workspace

// One tile of the rail: the section's icon on a 36-unit rounded square, pale green while its
// section shows, with the section's name as tooltip and an unread badge over its corner.
Item {
    id: tile
    required property DesktopShellController controller
    required property int section
    property string icon
    property string labelKey
    property int badge: 0
    readonly property bool current: controller.shown === section
    width: 44; height: visible ? 40 : 0
    Accessible.role: Accessible.PageTab
    Accessible.name: I18n.t(labelKey) + I18n.refresh
    Accessible.description: badge > 0 ? String(badge) : ""
    Accessible.selectable: true
    Accessible.selected: current
    Accessible.onPressAction: controller.select(section)

    Rectangle {
        id: square
        anchors.centerIn: parent
        width: 36; height: 36; radius: Theme.radiusS
        color: tile.current ? Theme.accentTab : (area.containsMouse ? Theme.surfaceChip : Theme.transparent)
        AppIcon {
            anchors.centerIn: parent
            width: 20; height: 20
            name: tile.icon
            color: tile.current ? Theme.accentDeep : Theme.textTag
        }
    }
    Rectangle {
        objectName: "railBadge"
        readonly property string text: tile.controller.badgeLabel(tile.badge)
        visible: text !== ""
        x: square.x + square.width - width / 2 - 2; y: square.y - 6
        width: Math.max(20, badgeLabel.implicitWidth + 10); height: 20; radius: 10
        color: Theme.critical
        border.width: 2; border.color: Theme.surface
        Text {
            id: badgeLabel
            textFormat: Text.PlainText
            objectName: "railBadgeText"
            anchors.centerIn: parent
            text: parent.text
            font: TextStyles.bold(Theme.fontCaption - 2); color: Theme.textOnAccent
        }
    }
    ToolTip.visible: area.containsMouse; ToolTip.delay: 300
    ToolTip.text: I18n.t(labelKey) + I18n.refresh
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: tile.controller.select(tile.section)
    }
}
