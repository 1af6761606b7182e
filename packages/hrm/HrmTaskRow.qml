import QtQuick
import Tarvo.UiKit
import Tarvo.Hrm
// One hiring task: title and status, description, chips (type, priority, candidate), deadline and
// assignee, and the creation line; a divider under it unless it is the last row. Tappable only
// when `tappable`.
Item {
    id: row
    property var task: ({})
    property bool tappable: false
    signal tapped()
    width: parent ? parent.width : 360
    implicitHeight: column.height + ScreenUtil.r(24)
    Column {
        id: column
        x: ScreenUtil.r(14); y: ScreenUtil.r(12)
        width: row.width - 2 * ScreenUtil.r(14)
        spacing: ScreenUtil.r(6)
        Item {
            width: parent.width; height: Math.max(title.height, status.height)
            Text {
                id: title
                objectName: "hrmTaskTitle"
                width: parent.width - status.width - ScreenUtil.r(10)
                text: row.task.title || ""; textFormat: Text.PlainText
                font: MiniAppText.rowTitle(700); color: HrmColors.dark
                wrapMode: Text.Wrap; maximumLineCount: 2; elide: Text.ElideRight
            }
            Row {
                id: status
                anchors.right: parent.right; y: ScreenUtil.r(3)
                spacing: ScreenUtil.r(5)
                Rectangle { width: ScreenUtil.r(8); height: width; radius: width / 2; color: row.task.statusColor || HrmColors.light; anchors.verticalCenter: parent.verticalCenter }
                Text { textFormat: Text.PlainText; objectName: "hrmTaskStatus"; text: row.task.statusLabel || ""; font: MiniAppText.small(500); color: HrmColors.slate }
            }
        }
        Text {
            visible: (row.task.description || "").length > 0
            width: parent.width
            text: row.task.description || ""; textFormat: Text.PlainText
            font: MiniAppText.small(); color: HrmColors.grey
            wrapMode: Text.Wrap; maximumLineCount: 2; elide: Text.ElideRight
        }
        Flow {
            visible: (row.task.chips || []).length > 0
            width: parent.width; spacing: ScreenUtil.r(6)
            Repeater {
                model: row.task.chips || []
                MiniAppChip {
                    required property var modelData
                    label: modelData.label
                    icon: modelData.kind === "priority" ? "flag" : (modelData.kind === "candidate" ? "person" : "")
                    tint: modelData.kind === "candidate" ? ({ background: HrmColors.paleBlue, foreground: HrmColors.blue })
                                                         : ({ background: HrmColors.chipGrey, foreground: HrmColors.slate })
                }
            }
        }
        Item {
            width: parent.width; height: Math.max(deadline.height, assignee.height)
            Row {
                id: deadline
                width: parent.width - assignee.width - ScreenUtil.r(8)
                spacing: ScreenUtil.r(5)
                AppIcon { visible: row.task.hasDeadline === true; width: ScreenUtil.r(14); height: width; name: "clockIcon"; color: row.task.deadlineColor || HrmColors.slate; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    textFormat: Text.PlainText
                    objectName: "hrmTaskDeadline"
                    width: parent.width - ScreenUtil.r(20)
                    text: row.task.deadlineText || ""
                    font: MiniAppText.small(row.task.hasDeadline ? 500 : 0)
                    color: row.task.hasDeadline ? row.task.deadlineColor : HrmColors.grey
                    elide: Text.ElideRight; maximumLineCount: 1
                }
            }
            Row {
                id: assignee
                anchors.right: parent.right
                spacing: ScreenUtil.r(6)
                HrmAvatar {
                    visible: (row.task.assigneeName || "").length > 0
                    size: 22; initials: row.task.initials || ""; fill: row.task.avatarColor || HrmColors.blue; photo: row.task.photo || ""
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    objectName: "hrmTaskAssignee"
                    text: (row.task.assigneeName || "").length > 0 ? row.task.assigneeName : "—"
                    textFormat: Text.PlainText
                    font: (row.task.assigneeName || "").length > 0 ? MiniAppText.small(700) : MiniAppText.small()
                    color: HrmColors.dark; elide: Text.ElideRight
                    width: Math.min(implicitWidth, row.width * 0.4)
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
        Text {
            visible: (row.task.createdLine || "").length > 0
            width: parent.width
            text: row.task.createdLine || ""; textFormat: Text.PlainText
            font: MiniAppText.tiny(); color: HrmColors.grey; elide: Text.ElideRight
        }
    }
    Rectangle { visible: row.task.isLast !== true; anchors.bottom: parent.bottom; width: parent.width; height: 1; color: HrmColors.border }
    HrmTapArea { enabled: row.tappable; visible: row.tappable; name: row.task.title || ""; onTapped: row.tapped() }
}
