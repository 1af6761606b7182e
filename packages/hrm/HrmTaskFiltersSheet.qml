import QtQuick
import Tarvo.UiKit
import Tarvo.Desktop
import Tarvo.Hrm
// The four further filters of a task list on a working copy: author, deadline range, task type
// and priority. "Reset" closes with an empty copy, "Apply" with the working one.
HrmSheetFrame {
    id: sheet
    objectName: "hrmTaskFiltersSheet"
    property string routeName
    property var sheetState: null
    title: "Filters"
    width: parent ? parent.width : ScreenUtil.r(420)
    function shown(text) { return text.length > 0 ? text : undefined }

    HrmSheetField { label: "Author"; value: sheet.shown(sheet.sheetState.author); placeholder: "Any"; clearable: true; onTapped: sheet.sheetState.pick("author"); onCleared: sheet.sheetState.clear("author") }
    Row {
        width: parent.width; spacing: ScreenUtil.r(10)
        HrmSheetField { width: (parent.width - parent.spacing) / 2; label: "Deadline from"; value: sheet.shown(sheet.sheetState.deadlineFrom); placeholder: "Any"; clearable: true; onTapped: sheet.sheetState.pickDay(true); onCleared: sheet.sheetState.clear("deadlineFrom") }
        HrmSheetField { width: (parent.width - parent.spacing) / 2; label: "Deadline to"; value: sheet.shown(sheet.sheetState.deadlineTo); placeholder: "Any"; clearable: true; onTapped: sheet.sheetState.pickDay(false); onCleared: sheet.sheetState.clear("deadlineTo") }
    }
    HrmSheetField { label: "Task type"; value: sheet.shown(sheet.sheetState.taskType); placeholder: "Any"; clearable: true; onTapped: sheet.sheetState.pick("taskType"); onCleared: sheet.sheetState.clear("taskType") }
    HrmSheetField { label: "Priority"; value: sheet.shown(sheet.sheetState.priority); placeholder: "Any"; clearable: true; onTapped: sheet.sheetState.pick("priority"); onCleared: sheet.sheetState.clear("priority") }
    Row {
        width: parent.width; spacing: ScreenUtil.r(10)
        HrmSheetButton { width: (parent.width - parent.spacing) / 2; label: "Reset"; outlined: true; fill: HrmColors.dark; onTapped: Router.pop("reset") }
        HrmSheetButton { width: (parent.width - parent.spacing) / 2; label: "Apply"; fill: HrmColors.green; onTapped: Router.pop("apply") }
    }
}
