import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
import Tarvo.Account
// The organisations of the member's address, the current one selected; continue makes the chosen
// one current and switches to it, then the sheet closes.
Item {
    id: sheet
    objectName: "organizationsSheet"
    property string email
    property string routeName
    property bool inDesktopDialog: false
    width: parent ? parent.width : 460
    implicitHeight: column.implicitHeight + 24

    OrganizationsController {
        id: controller
        onFinished: Router.pop()
    }
    Component.onCompleted: controller.startPage(sheet.email)
    Component.onDestruction: controller.closePage()

    Column {
        id: column
        x: 16; y: 12; width: parent.width - 32; spacing: Theme.spacingSm
        Rectangle {
            visible: !sheet.inDesktopDialog
            anchors.horizontalCenter: parent.horizontalCenter
            width: 100; height: 5; radius: 2.5; color: Theme.borderStrong
        }
        Item {
            width: parent.width; height: 44
            Text { anchors.verticalCenter: parent.verticalCenter; text: I18n.t("choose_organization") + I18n.refresh; font: TextStyles.bold(Theme.fontTitle); color: Theme.textPrimary }
            Rectangle {
                objectName: "organizationsClose"
                anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter
                width: 32; height: 32; radius: 16; color: Theme.surfaceMuted
                AppIcon { anchors.centerIn: parent; width: 16; height: 16; name: "closeThin"; color: Theme.textSecondary }
                MouseArea { anchors.fill: parent; onClicked: Router.pop() }
            }
        }
        BusyIndicator {
            visible: controller.organizations.count === 0 && controller.pendingIds.indexOf("getOrganizations") >= 0
            running: visible
            anchors.horizontalCenter: parent.horizontalCenter
        }
        // The selectable list: rows that come, leave or change are animated.
        AnimatedRowsList {
            objectName: "organizationsList"
            width: parent.width
            model: controller.organizations
            delegate: AnimatedListRow {
                id: organizationRow
                required property var row
                required property int index
                rowHeight: 56 + Theme.spacingSm
                SelectableVerticalItemWidget {
                    objectName: "organizationRow"
                    title: organizationRow.row.title
                    selected: organizationRow.row.selected === true
                    onTapped: controller.select(organizationRow.index)
                }
            }
        }
        ButtonWidget {
            objectName: "organizationsContinue"
            visible: controller.organizations.count > 0
            width: parent.width; text: "continue_text"
            enabled: controller.canContinue
            busy: controller.switching || controller.pendingIds.indexOf("login") >= 0
            onPressed: controller.continueWithSelection()
        }
    }
}
