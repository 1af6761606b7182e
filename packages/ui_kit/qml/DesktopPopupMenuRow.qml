import QtQuick
import Tarvo.UiKit
// One row of a pop-up menu card: 40 high, the leading icon centred in 20 x 20, the label on one
// line, a chevron when the item has sub-items; light grey while hovered or highlighted.
Rectangle {
    id: row
    objectName: "popupMenuRow_" + (item && item.label ? item.label : "")
    property var item: ({})
    property bool highlighted: false
    readonly property bool hasChildren: !!(item && item.children && item.children.length > 0)
    signal tapped()
    signal hovered()
    height: 40; radius: Theme.radiusS
    // Assistive technology finds and presses the entry by its label.
    Accessible.role: Accessible.MenuItem
    Accessible.name: item && item.label ? item.label : ""
    Accessible.onPressAction: row.tapped()
    color: highlighted || mouse.containsMouse ? Theme.backgroundMiniApp : Theme.transparent
    Item {
        id: lead
        x: 10; width: 20; height: 20; anchors.verticalCenter: parent.verticalCenter
        AppIcon { anchors.centerIn: parent; width: 18; height: 18; name: row.item && row.item.leading ? row.item.leading : ""; color: Theme.textSecondary }
    }
    Text {
        objectName: "popupMenuRowLabel"
        anchors.left: lead.right; anchors.leftMargin: 10
        anchors.right: chevron.visible ? chevron.left : parent.right; anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        text: row.item && row.item.label ? row.item.label : ""
        font: TextStyles.medium(Theme.fontBody); color: Theme.textMenu; elide: Text.ElideRight; maximumLineCount: 1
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
        hoverEnabled: true
        onEntered: row.hovered()
        onClicked: row.tapped()
    }
}
