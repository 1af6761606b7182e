import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.Account
// The desktop settings' workspace row: opens the organisations in place and switches to the one
// chosen; a small spinner replaces the arrow while a switch runs.
Item {
    id: row
    objectName: "workspaceDropdownRow"
    property Component rowComponent
    // What a screen reader says for the row: its title and the current workspace.
    property string accessibleName
    property string accessibleDescription
    property alias dropdown: dropdown
    // Only an active row asks for the organisations.
    property bool active: true
    width: parent ? parent.width : 400
    height: 56

    OrganizationsController { id: controller }
    property bool started: false
    function startOnce() { if (active && !started) { started = true; controller.startPage(CurrentUser.email) } }
    onActiveChanged: startOnce()
    Component.onCompleted: startOnce()
    Component.onDestruction: if (started) controller.closePage()

    OrganizationDropdown {
        id: dropdown
        width: row.width
        options: controller.organizations
        loading: controller.organizations.count === 0 && controller.pendingIds.indexOf("getOrganizations") >= 0
        panelWidth: 340
        alignRight: true
        onChosen: function(index) { controller.switchTo(index) }
        anchorComponent: Item {
            width: row.width; height: 56
            Loader { anchors.fill: parent; sourceComponent: row.rowComponent }
            Item {
                anchors.right: parent.right; anchors.rightMargin: 16; anchors.verticalCenter: parent.verticalCenter
                width: 16; height: 16
                BusyIndicator { visible: controller.switching; running: visible; anchors.centerIn: parent; width: 18; height: 18 }
                AppIcon {
                    objectName: "workspaceArrow"
                    visible: !controller.switching
                    anchors.fill: parent
                    name: dropdown.open ? "chevronUp" : "chevronDown"; color: Theme.textMuted
                }
            }
            MouseArea { anchors.fill: parent; enabled: !controller.switching; onClicked: dropdown.toggle() }
            Accessible.role: Accessible.ComboBox
            Accessible.name: row.accessibleName
            Accessible.description: row.accessibleDescription
            Accessible.onPressAction: if (!controller.switching) dropdown.toggle()
        }
    }
}
