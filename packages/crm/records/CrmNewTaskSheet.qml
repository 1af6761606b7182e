import QtQuick
import Tarvo.UiKit
import Tarvo.Desktop
import Tarvo.Crm
// A new CRM task for the record it was opened from: its title, due day and time, responsible;
// "Create" adds it and closes the sheet, a refusal shows the service's message.
Rectangle {
    id: sheet
    objectName: "crmNewTaskSheet"
    property string routeName
    property bool inDesktopDialog: false
    property var form: null
    color: Theme.surface
    radius: ScreenUtil.r(16)
    implicitHeight: column.implicitHeight + ScreenUtil.r(24)
    Column {
        id: column
        x: ScreenUtil.r(16); width: parent.width - 2 * ScreenUtil.r(16)
        spacing: ScreenUtil.r(12)
        // A desktop dialog has no grab handle: its title keeps a margin from the top edge.
        topPadding: sheet.inDesktopDialog ? ScreenUtil.r(16) : 0
        CrmSheetHandle { inDesktopDialog: sheet.inDesktopDialog }
        Text { text: "New task"; font: MiniAppText.title(); color: MiniAppText.dark }
        Rectangle {
            width: parent.width; height: ScreenUtil.r(46); radius: ScreenUtil.r(12)
            color: Theme.surface; border.width: 1; border.color: CrmColors.border
            TextInput {
                id: input
                objectName: "crmTaskTitle"
                anchors.fill: parent; anchors.leftMargin: ScreenUtil.r(12); anchors.rightMargin: ScreenUtil.r(12)
                verticalAlignment: TextInput.AlignVCenter
                font: MiniAppText.body(); color: MiniAppText.dark; clip: true
                Accessible.role: Accessible.EditableText
                Accessible.name: "Task title"
                Component.onCompleted: forceActiveFocus()
                onTextChanged: if (sheet.form) sheet.form.title = text
                onAccepted: if (sheet.form) sheet.form.create()
                Text { visible: input.text.length === 0; anchors.verticalCenter: parent.verticalCenter; text: "What needs doing?"; font: MiniAppText.body(); color: MiniAppText.grey }
            }
        }
        Repeater {
            model: [
                { key: "day", icon: "calendar", label: "Due date", value: sheet.form ? sheet.form.dayText : "" },
                { key: "time", icon: "clockIcon", label: "Due time", value: sheet.form ? sheet.form.timeText : "" },
                { key: "owner", icon: "person", label: "Responsible", value: sheet.form ? sheet.form.ownerName : "" }
            ]
            delegate: Item {
                required property var modelData
                width: column.width; height: ScreenUtil.r(44)
                AppIcon { anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(18); height: width; name: modelData.icon; color: MiniAppText.grey }
                Text { textFormat: Text.PlainText; x: ScreenUtil.r(28); anchors.verticalCenter: parent.verticalCenter; text: modelData.label; font: MiniAppText.body(14); color: MiniAppText.grey }
                Text { anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter; text: modelData.value.length > 0 ? modelData.value : "…"; textFormat: Text.PlainText; font: MiniAppText.rowTitle(600); color: MiniAppText.dark }
                Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: MiniAppText.divider }
                CrmTapArea {
                    name: modelData.label
                    onTapped: {
                        if (!sheet.form) return
                        if (modelData.key === "day") sheet.form.pickDay()
                        else if (modelData.key === "time") sheet.form.pickTime()
                        else sheet.form.pickOwner()
                    }
                }
            }
        }
        Text { objectName: "crmTaskError"; visible: sheet.form && sheet.form.error.length > 0; width: parent.width; wrapMode: Text.Wrap; text: sheet.form ? sheet.form.error : ""; textFormat: Text.PlainText; font: MiniAppText.small(); color: CrmColors.red }
        CrmFilledButton { objectName: "crmTaskCreate"; width: parent.width; height: ScreenUtil.r(48); label: "Create"; busy: sheet.form ? sheet.form.busy : false; onTapped: sheet.form.create() }
    }
}
