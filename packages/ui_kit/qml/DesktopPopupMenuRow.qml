import QtQuick
import Tarvo.UiKit
// One row of a pop-up menu card: 40 high, the leading icon centred in 20 x 20, the label on one
// line, a chevron when the item has sub-items; light grey while hovered or highlighted. An item
// with `header` set is a section's small grey title, one with `divider` set a thin line between
// sections; neither takes presses, nor does an item whose `enabled` is false (a ticked choice). An
// item with `danger` set (a removal) draws its icon and label in the danger colour.
Rectangle {
    id: row
    objectName: divider ? "popupMenuDivider" : (header ? "popupMenuHeader_" : "popupMenuRow_") + (item && item.label ? item.label : "")
    property var item: ({})
    property bool highlighted: false
    readonly property bool hasChildren: !!(item && item.children && item.children.length > 0)
    readonly property bool header: !!(item && item.header)
    readonly property bool divider: !!(item && item.divider)
    readonly property bool danger: !!(item && item.danger)
    readonly property bool pressable: !header && !divider && !(item && item.enabled === false)
    signal tapped()
    signal hovered()
    height: divider ? 9 : header ? 28 : 40; radius: Theme.radiusS
    // Assistive technology finds and presses the entry by its label.
    Accessible.role: divider ? Accessible.Separator : header ? Accessible.StaticText : Accessible.MenuItem
    Accessible.name: item && item.label ? item.label : ""
    Accessible.onPressAction: if (row.pressable) row.tapped()
    color: row.pressable && (highlighted || mouse.containsMouse) ? Theme.backgroundMiniApp : Theme.transparent
    Rectangle {
        visible: row.divider
        x: 4; width: parent.width - 8; height: 1; anchors.verticalCenter: parent.verticalCenter
        color: Theme.border
    }
    Item {
        id: lead
        visible: !row.header && !row.divider
        x: 10; width: row.header ? 0 : 20; height: 20; anchors.verticalCenter: parent.verticalCenter
        AppIcon { anchors.centerIn: parent; width: 18; height: 18; name: row.item && row.item.leading ? row.item.leading : ""; color: row.danger ? Theme.danger : Theme.textSecondary }
    }
    Text {
        textFormat: Text.PlainText
        objectName: "popupMenuRowLabel"
        visible: !row.divider
        anchors.left: row.header ? parent.left : lead.right; anchors.leftMargin: 10
        anchors.right: chevron.visible ? chevron.left : parent.right; anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        text: row.item && row.item.label ? row.item.label : ""
        font: row.header ? TextStyles.medium(Theme.fontCaption) : TextStyles.medium(Theme.fontBody)
        color: row.header ? Theme.textSecondary : row.danger ? Theme.danger : Theme.textMenu; elide: Text.ElideRight; maximumLineCount: 1
    }
    AppIcon {
        id: chevron
        objectName: "popupMenuRowChevron"
        visible: row.hasChildren
        anchors.right: parent.right; anchors.rightMargin: 10; anchors.verticalCenter: parent.verticalCenter
        width: 18; height: 18; name: "chevronRightThin"; color: Theme.iconMuted
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        enabled: row.pressable
        hoverEnabled: true
        onEntered: row.hovered()
        onClicked: row.tapped()
    }
}
