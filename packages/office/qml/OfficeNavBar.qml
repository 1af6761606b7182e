import QtQuick
import QtQuick.Layouts
import Tarvo.UiKit
import Tarvo.Office

// The navigation bar of the compact layout's office tab: the globe, the office's title (the office
// page's controller's, "Office" without one) and the switch-space button. Built after the page,
// it takes the controller registered then; a tap looks it up again.
SimpleNavBar {
    id: bar
    objectName: "officeNavBar"
    property OfficeController controller: null
    showBack: false
    showBottomLine: false
    backgroundColorNavBar: OfficeKit.background
    Component.onCompleted: controller = OfficeKit.foundController()

    RowLayout {
        anchors { fill: parent; leftMargin: 16; rightMargin: 16 }
        spacing: 8
        OfficeIcon { name: "globe"; size: 18; color: OfficeKit.slate }
        OfficeText {
            objectName: "officeNavBarTitle"
            Layout.fillWidth: true
            text: bar.controller ? bar.controller.officeTitle : "Office"
            size: 17
            font.weight: Font.Bold
            elide: Text.ElideRight
            maximumLineCount: 1
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        IconBtn {
            id: switchButton
            objectName: "officeNavBarSwitch"
            icon: "chevronDown"
            tip: "Switch space"
            onTapped: {
                spaces.controller = OfficeKit.foundController()
                if (spaces.controller) spaces.open()
            }
        }
    }
    SpacesPopup { id: spaces; anchor: switchButton }
}
