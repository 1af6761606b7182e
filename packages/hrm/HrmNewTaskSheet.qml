import QtQuick
import Tarvo.UiKit
import Tarvo.Desktop
import Tarvo.Hrm
// A new hiring task for the candidate: name, type, assignee, priority, deadline and description.
// "Add task" follows the typing: it needs a name and a type.
HrmSheetFrame {
    id: sheet
    objectName: "hrmNewTaskSheet"
    property string routeName
    property var sheetState: null
    title: "New task"
    width: parent ? parent.width : ScreenUtil.r(420)
    function shown(text) { return text.length > 0 ? text : undefined }

    Flickable {
        width: parent.width
        height: Math.min(fields.height, sheet.maxHeight - ScreenUtil.r(150))
        contentHeight: fields.height; clip: true
        interactive: contentHeight > height
        Column {
            id: fields
            width: parent.width
            HrmSheetTextField { id: name; label: "Task name"; hint: "e.g. Fill the HR feedback" }
            HrmSheetField { label: "Task type"; value: sheet.shown(sheet.sheetState.type); placeholder: "Pick a type"; onTapped: sheet.sheetState.pick("type") }
            HrmSheetField { label: "Assign to"; value: sheet.shown(sheet.sheetState.assignee); placeholder: "No one"; onTapped: sheet.sheetState.pick("assignee") }
            Row {
                width: parent.width; spacing: ScreenUtil.r(10)
                HrmSheetField { width: (parent.width - parent.spacing) / 2; label: "Priority"; value: sheet.shown(sheet.sheetState.priority); placeholder: "None"; onTapped: sheet.sheetState.pick("priority") }
                HrmSheetField { width: (parent.width - parent.spacing) / 2; label: "Deadline"; value: sheet.shown(sheet.sheetState.deadline); placeholder: "None"; onTapped: sheet.sheetState.pickDeadline() }
            }
            HrmSheetTextField { id: description; label: "Description"; hint: "What to do"; maxLines: 3 }
        }
    }
    HrmSheetButton {
        label: "Add task"; fill: HrmColors.dark
        enabled: { sheet.sheetState.type; return sheet.sheetState.canSave(name.text) }
        onTapped: Router.pop({ title: name.text, description: description.text })
    }
}
