import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvo.Office

// The office's header: the globe, the office's title, the switch-space button with its popup of
// the workspace's offices, and how many colleagues are in.
Rectangle {
    id: header
    objectName: "officeHeader"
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
                objectName: "officePresence"
                text: header.controller ? header.controller.presenceSummary : ""
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                color: OfficeKit.muted
                size: 12.5
            }
        }
    }

    SpacesPopup { id: spaces; anchor: switchButton; controller: header.controller }
}
