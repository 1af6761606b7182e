import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
import Tarvo.Relationship
// The two permissions the mini-app relies on: notifications and the address book. Each toggle
// shows the status read when the sheet opened, and again after a tap has had its answer.
Item {
    id: page
    objectName: "permissionPage"
    property PermissionsController controller: PermissionsController {}
    implicitHeight: column.height + 24
    Component.onCompleted: Qt.callLater(function() { page.controller.initItems() })

    Column {
        id: column
        width: page.width
        spacing: 0
        Row {
            spacing: 8
            BouncingWidget {
                objectName: "permissionBack"
                width: 40; height: 40
                Accessible.name: I18n.t("back") + I18n.refresh
                onPressed: Router.pop()
                Rectangle { anchors.fill: parent; radius: 20; color: Theme.neutral
                    AppIcon { anchors.centerIn: parent; name: "arrowBack"; width: 20; height: 20; color: Theme.textInk } }
            }
            Text { anchors.verticalCenter: parent.verticalCenter; text: I18n.t("privacy") + " \\" + I18n.refresh; font: TextStyles.bold(Theme.fontHeading); color: Theme.textSecondary }
        }
        Item { width: 1; height: 8 }
        Text { Accessible.role: Accessible.StaticText; Accessible.name: text; width: parent.width; text: I18n.t("permission_agreement") + I18n.refresh; font: TextStyles.bold(Theme.fontHeading); color: Theme.textInk; wrapMode: Text.Wrap }
        Item { width: 1; height: 12 }
        Text { Accessible.role: Accessible.StaticText; Accessible.name: text; width: parent.width; text: I18n.t("permission_agreement_description") + I18n.refresh; font: TextStyles.regular(Theme.fontSubtitle); color: Theme.textInk; wrapMode: Text.Wrap }
        Item { width: 1; height: 12 }
        Rectangle { width: parent.width; height: 1; color: Theme.borderRest }
        ListTogglesWidget {
            objectName: "permissionToggles"
            width: parent.width
            toggles: page.controller.permissionToggles
            onChanged: function(value, toggle) { page.controller.handlePermission(toggle.type) }
        }
    }
}
