import QtQuick
import Tarvo.UiKit
import Tarvo.Desktop
import Tarvo.Crm
// "Save as view": a name for the current filters; "Save" stays grey until the name has text.
Rectangle {
    id: sheet
    objectName: "crmViewNameSheet"
    property string routeName
    property bool inDesktopDialog: false
    readonly property string trimmed: input.text.trim()
    color: Theme.surface
    radius: ScreenUtil.r(16)
    implicitHeight: column.implicitHeight + ScreenUtil.r(24)
    function save() { if (trimmed.length > 0) Router.pop(trimmed) }
    Column {
        id: column
        x: ScreenUtil.r(16); width: parent.width - 2 * ScreenUtil.r(16)
        spacing: ScreenUtil.r(12)
        CrmSheetHandle { inDesktopDialog: sheet.inDesktopDialog }
        Text { text: "Save as view"; font: MiniAppText.title(); color: MiniAppText.dark }
        Text { width: parent.width; wrapMode: Text.Wrap; text: "These filters, under a name, for you to pick again here and on the web."; font: MiniAppText.small(); color: MiniAppText.grey }
        Rectangle {
            width: parent.width; height: ScreenUtil.r(46); radius: ScreenUtil.r(12)
            color: Theme.surface; border.width: 1; border.color: CrmColors.border
            TextInput {
                id: input
                objectName: "crmViewName"
                anchors.fill: parent; anchors.leftMargin: ScreenUtil.r(12); anchors.rightMargin: ScreenUtil.r(12)
                verticalAlignment: TextInput.AlignVCenter
                font: MiniAppText.body(); color: MiniAppText.dark; clip: true
                inputMethodHints: Qt.ImhPreferUppercase
                Component.onCompleted: forceActiveFocus()
                onAccepted: sheet.save()
                Text { visible: input.text.length === 0; anchors.verticalCenter: parent.verticalCenter; text: "View name"; font: MiniAppText.body(); color: MiniAppText.grey }
            }
        }
        Rectangle {
            objectName: "crmViewSave"
            width: parent.width; height: ScreenUtil.r(48); radius: ScreenUtil.r(12)
            color: sheet.trimmed.length > 0 ? CrmColors.accent : CrmColors.fallback
            Text { anchors.centerIn: parent; text: "Save"; font: MiniAppText.rowTitle(700); color: Theme.textOnAccent }
            CrmTapArea { name: "Save"; enabled: sheet.trimmed.length > 0; onTapped: sheet.save() }
        }
    }
}
