import QtQuick
import Tarvo.UiKit
import Tarvo.Crm
// The member's day: today's meetings (Join from ten minutes before until the end), open tasks due
// today or overdue, and the latest activity. Each card shows its own loading, failure and empty
// states.
MiniAppScrollPage {
    id: overview
    objectName: "crmOverviewPage"
    readonly property CrmOverviewModel ov: CrmOverviewModel {}

    MiniAppPageHeader { title: "Overview"; subtitle: ov.dateLine }

    MiniAppCard {
        objectName: "crmMeetingsCard"
        MiniAppCardTitle { title: "My meetings today"; count: ov.meetings.length; linkCallback: function() { CrmNav.openMeetingsPage() } }
        CrmCardState { state: ov.meetingsState; onRetry: ov.retryMeetings() }
        Repeater {
            model: VariantRowsModel { key: "id"; rows: ov.meetings }
            Rectangle {
                id: meeting
                required property var row
                required property int index
                objectName: "crmMeetingRow" + index
                height: Math.max(ScreenUtil.r(64), texts.height + ScreenUtil.r(24))
                color: row.joinable ? CrmColors.paleGreen : Theme.transparent
                CrmTapArea { name: meeting.row.title; onTapped: CrmNav.openMeetingsPage() }
                Column {
                    id: timeColumn
                    x: ScreenUtil.r(14); width: ScreenUtil.r(52); anchors.verticalCenter: parent.verticalCenter
                    Text { textFormat: Text.PlainText; text: meeting.row.allDay ? "All day" : meeting.row.time; font: MiniAppText.small(700); color: meeting.row.dimmed ? MiniAppText.grey : MiniAppText.dark }
                    Text { textFormat: Text.PlainText; visible: !meeting.row.allDay; text: meeting.row.length; font: MiniAppText.tiny(); color: MiniAppText.grey }
                }
                Rectangle { id: barLine; x: timeColumn.x + timeColumn.width; width: ScreenUtil.r(3); radius: width / 2; height: parent.height - ScreenUtil.r(24); anchors.verticalCenter: parent.verticalCenter; color: meeting.row.dimmed ? CrmColors.dimBar : CrmColors.accent }
                Column {
                    id: texts
                    x: barLine.x + ScreenUtil.r(12); anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - x - (join.visible ? join.width + ScreenUtil.r(24) : ScreenUtil.r(14))
                    Text { width: parent.width; text: meeting.row.title; textFormat: Text.PlainText; wrapMode: Text.Wrap; maximumLineCount: 2; elide: Text.ElideRight; font.pixelSize: MiniAppText.rowTitle().pixelSize; font.weight: Font.DemiBold; font.strikeout: meeting.row.cancelled; color: meeting.row.dimmed ? MiniAppText.grey : MiniAppText.dark }
                    Text { visible: text.length > 0; width: parent.width; text: meeting.row.subtitle; textFormat: Text.PlainText; elide: Text.ElideRight; font: MiniAppText.small(); color: MiniAppText.grey }
                }
                Rectangle {
                    id: join
                    objectName: "crmJoin" + meeting.index
                    visible: meeting.row.joinable
                    anchors.right: parent.right; anchors.rightMargin: ScreenUtil.r(14); anchors.verticalCenter: parent.verticalCenter
                    width: joinText.width + ScreenUtil.r(24); height: ScreenUtil.r(32); radius: ScreenUtil.r(10); color: CrmColors.accent
                    Text { id: joinText; anchors.centerIn: parent; text: "Join"; font: MiniAppText.small(700); color: Theme.textOnAccent }
                    CrmTapArea { name: "Join"; onTapped: CrmNav.join(meeting.row.url) }
                }
                Rectangle { visible: meeting.index < ov.meetings.length - 1; anchors.bottom: parent.bottom; width: parent.width; height: 1; color: MiniAppText.divider }
            }
        }
    }

    MiniAppCard {
        objectName: "crmTasksCard"
        MiniAppCardTitle { title: "My tasks today"; count: ov.tasks.length; linkCallback: function() { CrmNav.openTasksPage() } }
        CrmCardState { state: ov.tasksState; onRetry: ov.retryTasks() }
        Repeater {
            model: VariantRowsModel { key: "id"; rows: ov.tasks }
            Item {
                id: task
                required property var row
                required property int index
                objectName: "crmTaskRow" + index
                height: Math.max(ScreenUtil.r(52), taskTexts.height + ScreenUtil.r(24))
                CrmTapArea { name: task.row.title; onTapped: CrmNav.openTasksPage() }
                Rectangle { x: ScreenUtil.r(14); anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(16); height: width; radius: width / 2; color: Theme.transparent; border.width: 2; border.color: CrmColors.fallback }
                Column {
                    id: taskTexts
                    x: ScreenUtil.r(42); anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - x - due.width - ScreenUtil.r(28)
                    Text { width: parent.width; text: task.row.title; textFormat: Text.PlainText; wrapMode: Text.Wrap; maximumLineCount: 2; elide: Text.ElideRight; font: MiniAppText.rowTitle(); color: MiniAppText.dark }
                    Text { visible: text.length > 0; width: parent.width; text: task.row.record; textFormat: Text.PlainText; elide: Text.ElideRight; font: MiniAppText.small(); color: MiniAppText.grey }
                }
                Text {
                    id: due
                    textFormat: Text.PlainText
                    objectName: "crmTaskDue" + task.index
                    anchors.right: parent.right; anchors.rightMargin: ScreenUtil.r(14); anchors.verticalCenter: parent.verticalCenter
                    text: task.row.due
                    font: MiniAppText.small(task.row.dueKind === "today" ? 400 : 600)
                    color: task.row.dueKind === "overdue" ? CrmColors.red : (task.row.dueKind === "today" ? CrmColors.slate : CrmColors.amber)
                }
                Rectangle { visible: task.index < ov.tasks.length - 1; anchors.bottom: parent.bottom; width: parent.width; height: 1; color: MiniAppText.divider }
            }
        }
    }

    MiniAppCard {
        objectName: "crmActivityCard"
        Item {
            height: ScreenUtil.r(48)
            Text { x: ScreenUtil.r(14); anchors.verticalCenter: parent.verticalCenter; text: "Recent activity"; font: MiniAppText.cardTitle(); color: MiniAppText.dark; Accessible.role: Accessible.Heading; Accessible.name: text }
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: MiniAppText.border }
        }
        CrmCardState { state: ov.activityState; onRetry: ov.retryActivity() }
        Repeater {
            model: VariantRowsModel { key: "id"; rows: ov.activity }
            Item {
                id: entry
                required property var row
                required property int index
                objectName: "crmActivityRow" + index
                readonly property var look: ({
                    task: { icon: "checklist", tint: MiniAppTints.amber },
                    chat: { icon: "message", tint: MiniAppTints.blue },
                    note: { icon: "stickyNote", tint: MiniAppTints.violet },
                    document: { icon: "documentText", tint: MiniAppTints.slate },
                    lifecycle: { icon: "trendUp", tint: MiniAppTints.green },
                    other: { icon: "history", tint: MiniAppTints.slate }
                })[row.category]
                height: entryTexts.height + ScreenUtil.r(24)
                MiniAppTintedIcon { x: ScreenUtil.r(14); y: ScreenUtil.r(12); size: 32; cornerRadius: 10; icon: entry.look.icon; tint: entry.look.tint }
                Column {
                    id: entryTexts
                    x: ScreenUtil.r(58); y: ScreenUtil.r(12)
                    width: parent.width - x - ScreenUtil.r(14)
                    spacing: ScreenUtil.r(2)
                    Text { width: parent.width; text: entry.row.description; textFormat: Text.PlainText; wrapMode: Text.Wrap; maximumLineCount: 3; elide: Text.ElideRight; font: MiniAppText.body(); color: MiniAppText.dark }
                    Text { visible: text.length > 0; width: parent.width; text: entry.row.comment; textFormat: Text.PlainText; wrapMode: Text.Wrap; maximumLineCount: 2; elide: Text.ElideRight; font.italic: true; font.pixelSize: MiniAppText.small().pixelSize; color: MiniAppText.grey }
                    Text { objectName: "crmActivityMeta" + entry.index; width: parent.width; text: entry.row.meta; textFormat: Text.PlainText; elide: Text.ElideRight; font: MiniAppText.tiny(); color: MiniAppText.grey }
                }
                Rectangle { visible: entry.index < ov.activity.length - 1; anchors.bottom: parent.bottom; width: parent.width; height: 1; color: MiniAppText.divider }
            }
        }
    }
}
