import QtQuick
import Tarvo.UiKit
import Tarvo.Desktop
import Tarvo.Hrm
// The refusal: a reason from the service's list and a comment; "Refuse" only once a reason is
// chosen.
HrmSheetFrame {
    id: sheet
    objectName: "hrmRefuseSheet"
    property string routeName
    property var sheetState: null
    title: "Refuse candidate"
    width: parent ? parent.width : ScreenUtil.r(420)

    HrmSheetField { label: "Reason"; value: sheet.sheetState.reason.length > 0 ? sheet.sheetState.reason : undefined; placeholder: "Pick a reason"; onTapped: sheet.sheetState.pickReason() }
    HrmSheetTextField { id: comment; label: "Comment"; hint: "Why, for the team"; maxLines: 3 }
    HrmSheetButton {
        label: "Refuse"; fill: HrmColors.red
        enabled: sheet.sheetState.canRefuse
        onTapped: Router.pop({ comment: comment.text })
    }
}
