import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
import Tarvo.Account
// The narrow sign-in layout's choice of organisation: a drag handle (none inside the desktop sheet
// dialog), the title, then the organisations found as the account's selectable rows. A tap closes
// the sheet with the entry's index, also when that entry was already the selected one.
Item {
    id: sheet
    objectName: "organizationPickerSheet"
    property var organizations: []
    property string routeName
    property bool inDesktopDialog: false
    width: parent ? parent.width : 460
    implicitHeight: header.y + header.height + Theme.spacingM + Math.min(column.implicitHeight, 480) + 16

    Column {
        id: header
        x: 24; y: 12; width: parent.width - 48; spacing: Theme.spacingM
        Rectangle {
            visible: !sheet.inDesktopDialog
            width: 40; height: 4; radius: 2; color: Theme.borderInput
            anchors.horizontalCenter: parent.horizontalCenter
        }
        Text { text: I18n.t("choose_organization") + I18n.refresh; font: TextStyles.bold(Theme.fontTitle); color: Theme.textPrimary }
    }
    Flickable {
        anchors.top: header.bottom; anchors.topMargin: Theme.spacingM
        anchors.bottom: parent.bottom; anchors.bottomMargin: 16
        x: 24; width: parent.width - 48
        contentHeight: column.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        Column {
            id: column
            width: parent.width; spacing: Theme.spacingM
            Repeater {
                model: sheet.organizations
                delegate: SelectableVerticalItemWidget {
                    required property var modelData
                    required property int index
                    objectName: "sheetOrganization_" + index
                    title: modelData.title
                    selected: modelData.selected === true
                    onTapped: Router.pop(index)
                }
            }
        }
    }
}
