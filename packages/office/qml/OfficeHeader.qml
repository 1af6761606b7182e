import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvo.Office

// The office's header: the globe, the office's title, the switch-space button with its popup of
// the workspace's offices, and how many colleagues are in.
Rectangle {
    id: header
    property OfficeController controller
    implicitHeight: 56
    color: OfficeKit.background
    Rectangle { anchors { left: parent.left; right: parent.right; bottom: parent.bottom } height: 1; color: OfficeKit.line }

    RowLayout {
        anchors { fill: parent; leftMargin: 20; rightMargin: 20 }
        spacing: 8
        OfficeIcon { name: "globe"; size: 18; color: OfficeKit.slate }
        OfficeText {
            text: header.controller ? header.controller.officeTitle : "Office"
            size: 17
            font.weight: Font.Bold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        IconBtn {
            id: switchButton
            icon: "chevronDown"
            tip: "Switch space"
            onTapped: if (header.controller) spaces.open()
        }
        Item { Layout.fillWidth: true; height: 1 }
        Row {
            visible: !!header.controller && header.controller.hasLobby
            spacing: 6
            Rectangle { width: 8; height: 8; radius: 4; color: OfficeKit.presenceGreen; anchors.verticalCenter: parent.verticalCenter }
            OfficeText {
                text: header.controller ? header.controller.onlineCount + " in the office" : ""
                color: OfficeKit.muted
                size: 12.5
            }
        }
    }

    Popup {
        id: spaces
        parent: switchButton
        readonly property real windowWidth: header.Window.window ? header.Window.window.width : 1000
        readonly property real buttonRight: switchButton.mapToItem(null, switchButton.width, 0).x
        width: 220
        y: switchButton.height + 6
        // Kept on screen: 8 from the window's edges.
        x: Math.max(8, Math.min(buttonRight, windowWidth - 8) - width) - switchButton.mapToItem(null, 0, 0).x
        padding: 6
        background: Rectangle { radius: 10; color: OfficeKit.white; border.color: OfficeKit.line }
        contentItem: Column {
            spacing: 2
            Repeater {
                model: header.controller ? header.controller.spaceNames : []
                Rectangle {
                    required property int index
                    required property string modelData
                    width: 208
                    height: 34
                    radius: 6
                    color: rowHover.hovered ? OfficeKit.hoverFill : OfficeKit.clear
                    Accessible.role: Accessible.MenuItem
                    Accessible.name: modelData
                    Accessible.onPressAction: { header.controller.openSpace(index); spaces.close() }
                    RowLayout {
                        anchors { fill: parent; leftMargin: 10; rightMargin: 10 }
                        OfficeIcon { name: "building"; size: 15 }
                        OfficeText { Layout.fillWidth: true; text: parent.parent.modelData }
                        OfficeIcon { visible: header.controller.selectedSpace === parent.parent.index; name: "check"; color: OfficeKit.accent }
                    }
                    HoverHandler { id: rowHover; cursorShape: Qt.PointingHandCursor }
                    TapHandler { onTapped: { header.controller.openSpace(parent.index); spaces.close() } }
                }
            }
        }
    }
}
