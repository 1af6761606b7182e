import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.Desktop
import Tarvo.Crm
// One CRM task full screen, drawn from the task controller the opener named: type and title, the
// fields (responsible, deadline, status, priority, linked records), description, subtasks and
// attachments, comments, activity, and a footer that completes, postpones or reopens it. When the
// controller no longer holds the task the page says so.
Rectangle {
    id: page
    objectName: "crmTaskDetail"
    property string routeName
    property string controllerTag
    property var taskId: 0
    color: CrmColors.page
    readonly property CrmTaskDetailModel dm: CrmTaskDetailModel { controllerTag: page.controllerTag; taskId: page.taskId }
    readonly property var t: dm.task
    property bool addingSubtask: false
    property bool attachmentsOpen: true

    function closePage() { Router.pop() }

    MiniAppDetailNavBarWidget {
        id: bar
        title: "Task"
        backCallback: function() { page.closePage() }
    }

    // The task left the board.
    Column {
        visible: !page.dm.found
        anchors.centerIn: parent
        spacing: ScreenUtil.r(12)
        Text { objectName: "crmTaskGone"; anchors.horizontalCenter: parent.horizontalCenter; text: "This task is no longer on the board"; font: MiniAppText.body(15); color: MiniAppText.grey }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Close"; font: MiniAppText.small(700); color: CrmColors.accent
            CrmTapArea { name: "Close"; onTapped: page.closePage() }
        }
    }

    Item {
        id: loadingLine
        visible: page.dm.found
        anchors.top: bar.bottom
        width: parent.width; height: ScreenUtil.r(3)
        ProgressBar { anchors.fill: parent; indeterminate: true; visible: page.dm.loading }
    }

    Flickable {
        id: body
        objectName: "crmTaskDetailBody"
        visible: page.dm.found
        anchors.top: loadingLine.bottom; anchors.bottom: footer.top
        width: parent.width
        contentHeight: content.height + ScreenUtil.r(24)
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        // Pulled down even when its content is shorter than the page.
        flickableDirection: Flickable.VerticalFlick
        PullToRefresh { flickable: body; busy: page.dm.refreshing; onRefresh: page.dm.reload() }
        Column {
            id: content
            x: ScreenUtil.r(16); y: ScreenUtil.r(12)
            width: body.width - 2 * ScreenUtil.r(16)
            spacing: ScreenUtil.r(12)

            Rectangle {
                visible: page.dm.loadFailed
                objectName: "crmTaskLoadFailed"
                width: parent.width; height: ScreenUtil.r(44); radius: ScreenUtil.r(12)
                color: Theme.transparent
                Rectangle { anchors.fill: parent; radius: parent.radius; color: CrmColors.red; opacity: 0.08 }
                Row {
                    x: ScreenUtil.r(12); anchors.verticalCenter: parent.verticalCenter; spacing: ScreenUtil.r(8)
                    AppIcon { anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(16); height: width; name: "closeCircleFilled"; color: CrmColors.red }
                    Text { anchors.verticalCenter: parent.verticalCenter; text: "Couldn't load all of the task's details"; font: MiniAppText.small(); color: CrmColors.red }
                }
                Text {
                    anchors.right: parent.right; anchors.rightMargin: ScreenUtil.r(12); anchors.verticalCenter: parent.verticalCenter
                    text: "Try again"; font: MiniAppText.small(700); color: CrmColors.red
                    CrmTapArea { name: "Try again"; onTapped: page.dm.reload() }
                }
            }

            // Type and title
            Column {
                width: parent.width; spacing: ScreenUtil.r(8)
                MiniAppChip { label: page.t.typeName || ""; icon: "tagPrice"; tint: ({ background: CrmColors.paleGrey, foreground: page.t.typeColor || CrmColors.grey }) }
                TextEdit { objectName: "crmTaskTitle"; width: parent.width; readOnly: true; selectByMouse: true; wrapMode: Text.Wrap; text: page.t.title || ""; textFormat: Text.PlainText; font: MiniAppText.title(); color: MiniAppText.dark }
            }

            // Fields
            MiniAppCard {
                width: parent.width
                CrmTaskFieldRow {
                    label: "Responsible"; icon: "person"
                    accessibleName: "Responsible: " + (page.t.owner && page.t.owner.has ? page.t.owner.name : "Unassigned")
                    onTapped: page.dm.pickOwner()
                    Row {
                        spacing: ScreenUtil.r(8)
                        CrmTaskOwnerAvatar { objectName: "crmTaskDetailOwner"; visible: page.t.owner !== undefined && page.t.owner.has === true; anchors.verticalCenter: parent.verticalCenter; owner: page.t.owner || ({}); size: 22; detail: true }
                        Text { objectName: "crmTaskOwner"; anchors.verticalCenter: parent.verticalCenter; text: page.t.owner && page.t.owner.has ? page.t.owner.name : "Unassigned"; textFormat: Text.PlainText; elide: Text.ElideRight; font: MiniAppText.small(600); color: page.t.owner && page.t.owner.has ? MiniAppText.dark : MiniAppText.grey }
                    }
                }
                CrmTaskFieldRow {
                    label: "Deadline"; icon: "calendar"
                    accessibleName: "Deadline: " + (page.t.deadline || "none")
                    onTapped: page.dm.pickDeadline()
                    Row {
                        spacing: ScreenUtil.r(6)
                        AppIcon { anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(14); height: width; name: "calendar"; color: page.t.deadlineRed ? CrmColors.red : (page.t.deadline ? MiniAppText.dark : MiniAppText.grey) }
                        Text { textFormat: Text.PlainText; objectName: "crmTaskDeadline"; anchors.verticalCenter: parent.verticalCenter; text: page.t.deadline || "Deadline"; font: MiniAppText.small(600); color: page.t.deadlineRed ? CrmColors.red : (page.t.deadline ? MiniAppText.dark : MiniAppText.grey) }
                    }
                }
                CrmTaskFieldRow {
                    id: statusRow
                    label: "Status"; icon: "circleUnchecked"
                    accessibleName: "Status: " + (page.t.statusLabel || "")
                    onTapped: if (page.dm.statuses.length > 0) { statusMenu.rows = page.dm.statuses; statusMenu.openAt(statusRow) }
                    Row {
                        spacing: ScreenUtil.r(6)
                        CrmStatusIcon { anchors.verticalCenter: parent.verticalCenter; tint: page.t.statusColor || CrmColors.fallback; size: 14 }
                        Text { textFormat: Text.PlainText; objectName: "crmTaskStatus"; anchors.verticalCenter: parent.verticalCenter; text: page.t.statusLabel || ""; font: MiniAppText.small(600); color: page.t.statusColor || CrmColors.fallback }
                    }
                }
                CrmTaskFieldRow {
                    id: priorityRow
                    label: "Priority"; icon: "flag"
                    accessibleName: "Priority: " + (page.t.priorityName || "")
                    onTapped: {
                        if (page.dm.priorities.length === 0) { CrmNav.comingSoon(); return }
                        priorityMenu.rows = page.dm.priorities.map(p => ({ id: p.id, label: p.name, color: p.color, current: p.current }))
                        priorityMenu.openAt(priorityRow)
                    }
                    Row {
                        spacing: ScreenUtil.r(6)
                        AppIcon { anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(14); height: width; name: "flag"; color: page.t.priorityColor || CrmColors.fallback }
                        Text { textFormat: Text.PlainText; objectName: "crmTaskPriority"; anchors.verticalCenter: parent.verticalCenter; text: page.t.priorityName || ""; font: MiniAppText.small(600); color: page.t.priorityColor || CrmColors.fallback }
                    }
                }
                CrmTaskFieldRow {
                    label: "Linked to"; icon: "link"; last: true; tappable: false
                    Flow {
                        width: ScreenUtil.r(240); spacing: ScreenUtil.r(6)
                        Repeater {
                            model: page.t.links || []
                            Rectangle {
                                required property var modelData
                                height: ScreenUtil.r(26); radius: height / 2
                                width: Math.min(ScreenUtil.r(240), chipRow.width + ScreenUtil.r(16))
                                color: CrmColors.paleGrey
                                Row {
                                    id: chipRow
                                    x: ScreenUtil.r(8); anchors.verticalCenter: parent.verticalCenter; spacing: ScreenUtil.r(4)
                                    AppIcon { anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(12); height: width; name: modelData.icon; color: CrmColors.grey }
                                    Text { anchors.verticalCenter: parent.verticalCenter; width: Math.min(implicitWidth, ScreenUtil.r(200)); text: modelData.name; textFormat: Text.PlainText; elide: Text.ElideRight; font: MiniAppText.tiny(600); color: MiniAppText.dark }
                                }
                            }
                        }
                        Text {
                            height: ScreenUtil.r(26); verticalAlignment: Text.AlignVCenter
                            text: "+ Associate"; font: MiniAppText.tiny(700); color: CrmColors.accent
                            CrmTapArea { name: "Associate"; onTapped: CrmNav.comingSoon() }
                        }
                    }
                }
            }

            // Description, subtasks, attachments
            MiniAppCard {
                width: parent.width
                Column {
                    width: parent.width; spacing: ScreenUtil.r(10)
                    padding: ScreenUtil.r(14)
                    TextEdit {
                        objectName: "crmTaskDescription"
                        width: parent.width - 2 * ScreenUtil.r(14)
                        readOnly: true; selectByMouse: true; wrapMode: Text.Wrap; textFormat: Text.PlainText
                        text: (page.t.description || "").length > 0 ? page.t.description : "No description"
                        font: MiniAppText.body(14); color: (page.t.description || "").length > 0 ? MiniAppText.dark : MiniAppText.grey
                    }
                    Text { textFormat: Text.PlainText; objectName: "crmTaskProgress"; visible: (page.t.progress || "").length > 0; text: page.t.progress || ""; font: MiniAppText.small(600); color: MiniAppText.grey }
                    Repeater {
                        model: VariantRowsModel { key: "id"; rows: page.t.checklist || [] }
                        Item {
                            required property var row
                            objectName: "crmSubtask_" + row.id
                            width: content.width - 2 * ScreenUtil.r(14); height: ScreenUtil.r(34)
                            Row {
                                anchors.verticalCenter: parent.verticalCenter; spacing: ScreenUtil.r(10)
                                Rectangle {
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: ScreenUtil.r(18); height: width; radius: width / 2
                                    color: row.done ? CrmColors.accent : Theme.transparent
                                    border.width: 1.5; border.color: row.done ? CrmColors.accent : CrmColors.fallback
                                    AppIcon { anchors.centerIn: parent; visible: row.done; width: ScreenUtil.r(10); height: width; name: "simpleCheckMark"; color: Theme.textOnAccent }
                                }
                                Text { anchors.verticalCenter: parent.verticalCenter; text: row.name; textFormat: Text.PlainText; font.strikeout: row.done; font.pixelSize: MiniAppText.small().pixelSize; color: row.done ? MiniAppText.grey : MiniAppText.dark }
                            }
                            CrmTapArea { name: row.name; onTapped: page.dm.toggleSubtask(row.id) }
                        }
                    }
                    Item {
                        visible: !page.addingSubtask
                        width: content.width - 2 * ScreenUtil.r(14); height: ScreenUtil.r(34)
                        Row {
                            anchors.verticalCenter: parent.verticalCenter; spacing: ScreenUtil.r(8)
                            AppIcon { anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(16); height: width; name: "checklist"; color: CrmColors.accent }
                            Text { anchors.verticalCenter: parent.verticalCenter; text: "Add a subtask"; font: MiniAppText.small(700); color: CrmColors.accent }
                        }
                        CrmTapArea { name: "Add a subtask"; onTapped: { page.addingSubtask = true; Qt.callLater(() => subtaskField.forceActiveFocus()) } }
                    }
                    Row {
                        visible: page.addingSubtask
                        spacing: ScreenUtil.r(10)
                        Rectangle { anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(18); height: width; radius: width / 2; color: Theme.transparent; border.width: 1.5; border.color: CrmColors.fallback }
                        TextField {
                            id: subtaskField
                            objectName: "crmSubtaskField"
                            width: content.width - ScreenUtil.r(70)
                            placeholderText: "Subtask name, then Enter"
                            Accessible.name: "Subtask name"
                            font: MiniAppText.small()
                            background: Item {}
                            onAccepted: {
                                const typed = text
                                text = ""
                                forceActiveFocus()
                                page.dm.addSubtask(typed)
                            }
                            onActiveFocusChanged: if (!activeFocus && text.length === 0) page.addingSubtask = false
                        }
                    }
                    Rectangle { width: content.width - 2 * ScreenUtil.r(14); height: 1; color: CrmColors.border }
                    Item {
                        width: content.width - 2 * ScreenUtil.r(14); height: ScreenUtil.r(30)
                        Row {
                            anchors.verticalCenter: parent.verticalCenter; spacing: ScreenUtil.r(6)
                            AppIcon { anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(14); height: width; name: page.attachmentsOpen ? "chevronDown" : "chevronRightThin"; color: MiniAppText.grey }
                            AppIcon { anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(14); height: width; name: "paperclip"; color: MiniAppText.grey }
                            Text { anchors.verticalCenter: parent.verticalCenter; text: "Attachments"; font: MiniAppText.small(600); color: MiniAppText.dark }
                            Text { textFormat: Text.PlainText; anchors.verticalCenter: parent.verticalCenter; visible: (page.t.attachments || 0) > 0; text: String(page.t.attachments || 0); font: MiniAppText.small(700); color: MiniAppText.dark }
                        }
                        CrmTapArea { name: "Attachments"; onTapped: page.attachmentsOpen = !page.attachmentsOpen }
                    }
                    MiniAppDashedBox {
                        visible: page.attachmentsOpen
                        width: content.width - 2 * ScreenUtil.r(14); height: ScreenUtil.r(112)
                        Column {
                            anchors.centerIn: parent; spacing: ScreenUtil.r(4)
                            MiniAppTintedIcon { anchors.horizontalCenter: parent.horizontalCenter; size: 32; cornerRadius: 10; icon: "paperclip"; tint: MiniAppTints.green }
                            Text { anchors.horizontalCenter: parent.horizontalCenter; text: "Choose files"; font: MiniAppText.small(700); color: CrmColors.accent }
                            Text { anchors.horizontalCenter: parent.horizontalCenter; text: "PDF, Word, Excel, JPG, PNG"; font: MiniAppText.tiny(); color: MiniAppText.grey }
                        }
                        CrmTapArea { name: "Choose files"; onTapped: CrmNav.comingSoon() }
                    }
                }
            }

            CrmTaskFeedCard {
                width: parent.width
                title: "Comments"
                count: page.t.commentCount || 0
                seeAll: page.t.heldComments === true
                onSeeAllTapped: page.dm.openComments()
                Column {
                    width: parent.width; spacing: ScreenUtil.r(8)
                    Column {
                        visible: page.t.heldComments !== true
                        width: parent.width; spacing: ScreenUtil.r(4)
                        Rectangle {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: ScreenUtil.r(40); height: width; radius: width / 2
                            color: Theme.surface; border.width: 1; border.color: CrmColors.border
                            AppIcon { anchors.centerIn: parent; width: ScreenUtil.r(18); height: width; name: "message"; color: MiniAppText.grey }
                        }
                        Text { textFormat: Text.PlainText; anchors.horizontalCenter: parent.horizontalCenter; text: (page.t.serverComments || 0) < 1 ? "No comments yet." : page.t.commentsOnWeb; font: MiniAppText.small(700); color: MiniAppText.dark }
                        Text { textFormat: Text.PlainText; width: parent.width; horizontalAlignment: Text.AlignHCenter; wrapMode: Text.Wrap; text: (page.t.serverComments || 0) < 1 ? "Write the first comment below: progress, blockers, what comes next." : "They show here once the app loads comments."; font: MiniAppText.tiny(); color: MiniAppText.grey }
                    }
                    Repeater {
                        model: VariantRowsModel { key: "key"; rows: page.dm.comments.slice(0, 3) }
                        CrmTaskCommentRow { required property var row; width: parent.width; comment: row }
                    }
                    CrmTaskWriteCommentField { width: parent.width; onTapped: page.dm.openComposer() }
                }
            }

            CrmTaskFeedCard {
                width: parent.width
                title: "Activity"
                count: page.dm.activity.length
                seeAll: page.dm.activity.length > 0
                onSeeAllTapped: page.dm.openActivity()
                Column {
                    width: parent.width; spacing: ScreenUtil.r(8)
                    Text { visible: page.dm.activity.length === 0; text: "No activity yet"; font: MiniAppText.small(); color: MiniAppText.grey }
                    Repeater {
                        model: VariantRowsModel { key: "key"; rows: page.dm.activity.slice(0, 4) }
                        CrmTaskActivityRow { required property var row; width: parent.width; entry: row }
                    }
                }
            }
        }
    }

    // Footer
    Rectangle {
        id: footer
        visible: page.dm.found
        anchors.bottom: parent.bottom
        width: parent.width; height: page.t.done ? ScreenUtil.r(60) : ScreenUtil.r(108)
        color: Theme.surface
        Rectangle { width: parent.width; height: 1; color: CrmColors.border }
        Item {
            visible: page.t.done === true
            anchors.fill: parent; anchors.leftMargin: ScreenUtil.r(16); anchors.rightMargin: ScreenUtil.r(16)
            Row {
                anchors.verticalCenter: parent.verticalCenter; spacing: ScreenUtil.r(8)
                AppIcon { anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(18); height: width; name: "expandedCheckmark"; color: CrmColors.accent }
                Text { textFormat: Text.PlainText; objectName: "crmTaskCompleted"; anchors.verticalCenter: parent.verticalCenter; text: page.t.completedLine || "Completed"; font: MiniAppText.small(700); color: CrmColors.accent }
            }
            CrmChip { anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter; label: "Reopen"; onTapped: page.dm.reopen() }
        }
        Column {
            visible: page.t.done !== true
            x: ScreenUtil.r(16); y: ScreenUtil.r(10); width: parent.width - 2 * ScreenUtil.r(16)
            spacing: ScreenUtil.r(8)
            Item {
                width: parent.width; height: ScreenUtil.r(40)
                TextField {
                    id: resultField
                    objectName: "crmTaskResult"
                    anchors.left: parent.left; anchors.right: completeButton.left; anchors.rightMargin: ScreenUtil.r(8); anchors.verticalCenter: parent.verticalCenter
                    placeholderText: "Result or reason for postponing (optional)"
                    Accessible.name: "Result or reason for postponing"
                    font: MiniAppText.small()
                    background: Item {}
                }
                CrmFilledButton {
                    id: completeButton
                    anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter
                    label: "Complete"
                    icon: "simpleCheckMark"
                    onTapped: { page.dm.complete(resultField.text); resultField.text = "" }
                }
            }
            Item {
                width: parent.width; height: ScreenUtil.r(36)
                Text { anchors.verticalCenter: parent.verticalCenter; text: "Postpone"; font: MiniAppText.small(600); color: MiniAppText.grey }
                Row {
                    anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter; spacing: ScreenUtil.r(6)
                    CrmChip { label: "+1 day"; onTapped: { page.dm.postpone(1, resultField.text); resultField.text = "" } }
                    CrmChip { label: "+3 days"; onTapped: { page.dm.postpone(3, resultField.text); resultField.text = "" } }
                    CrmChip { label: "+1 week"; onTapped: { page.dm.postpone(7, resultField.text); resultField.text = "" } }
                    CrmChip { label: ""; icon: "calendarEdit"; Accessible.name: "Pick a deadline"; onTapped: page.dm.pickDeadline() }
                }
            }
        }
    }

    CrmTaskMenu { id: statusMenu; marker: "ring"; onChosen: function(row) { page.dm.setStatus(row.key) } }
    CrmTaskMenu { id: priorityMenu; marker: "flag"; onChosen: function(row) { page.dm.setPriority(row.id) } }
}
