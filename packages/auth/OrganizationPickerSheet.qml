import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
// The narrow sign-in layout's choice of organisation: a drag handle (none inside the desktop sheet
// dialog), the title, then the organisations found. A tap closes the sheet with the entry's index,
// also when that entry was already the selected one.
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
                delegate: Rectangle {
                    objectName: "sheetOrganization_" + index
                    width: column.width; height: 48; radius: Theme.radiusM
                    color: modelData.selected ? Theme.selected : Theme.background
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData.title
                    Accessible.selected: !!modelData.selected
                    Accessible.onPressAction: Router.pop(index)
                    Text { x: 16; anchors.verticalCenter: parent.verticalCenter; width: parent.width - 32; elide: Text.ElideRight; textFormat: Text.PlainText; text: modelData.title; font: TextStyles.medium(Theme.fontBodyLarge); color: Theme.textPrimary }
                    MouseArea { anchors.fill: parent; onClicked: Router.pop(index) }
                }
            }
        }
    }
}
