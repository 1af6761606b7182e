import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
import Tarvo.Tasks
// One task: its key in the bar, the title, who created it and when, the status and priority pills,
// then the details and the activity. A task of the task service can change its status and priority
// here; tasks written down in the app are shown as they are. Pushed on its own, or embedded in the
// desktop tasks page with a close button that calls `onDismiss`.
Rectangle {
    id: page
    objectName: "taskDetailPage"
    property var task: ({})
    property bool embedded: false
    property var onDismiss: null
    property string routeName
    color: Theme.surface

    TaskDetailModel {
        id: detail
        task: page.task
        onUpdateFailed: if (page.visible) Router.snackBar(I18n.t("task_update_failed"), true, false, "")
    }

    component RoundButton: Rectangle {
        id: round
        property string icon
        property string label
        signal tapped()
        width: 44; height: 44; radius: 22
        color: Theme.surface; border.width: 1; border.color: Theme.border
        scale: roundArea.pressed ? 0.94 : 1
        Accessible.role: Accessible.Button
        Accessible.name: label
        Accessible.onPressAction: round.tapped()
        AppIcon { anchors.centerIn: parent; width: 20; height: 20; name: round.icon; color: Theme.textPrimary }
        MouseArea { id: roundArea; anchors.fill: parent; onClicked: round.tapped() }
    }

    component Pill: Rectangle {
        id: pill
        property string label
        property color tint
        property bool editable: false
        property string icon: ""
        signal tapped()
        height: 28; radius: 14
        width: pillRow.width + 20
        color: Qt.rgba(tint.r, tint.g, tint.b, 0.12)
        Accessible.role: editable ? Accessible.Button : Accessible.StaticText
        Accessible.name: label
        Accessible.onPressAction: if (pill.editable) pill.tapped()
        Row {
            id: pillRow
            anchors.centerIn: parent; spacing: 6
            Rectangle { visible: pill.icon.length === 0; width: 8; height: 8; radius: 2; color: pill.tint; anchors.verticalCenter: parent.verticalCenter }
            AppIcon { visible: pill.icon.length > 0; width: 14; height: 14; name: pill.icon; color: pill.tint; anchors.verticalCenter: parent.verticalCenter }
            Text { textFormat: Text.PlainText; text: pill.label; font: TextStyles.bold(Theme.fontSmall); color: pill.tint; anchors.verticalCenter: parent.verticalCenter }
            AppIcon { visible: pill.editable; width: 12; height: 12; name: "chevronDown"; color: pill.tint; anchors.verticalCenter: parent.verticalCenter }
        }
        MouseArea { anchors.fill: parent; enabled: pill.editable; onClicked: pill.tapped() }
    }

    component FieldRow: Item {
        id: field
        property string icon
        property string labelKey
        property string value
        property color valueColor: Theme.textPrimary
        property bool tappable: false
        default property alias extra: extraSlot.data
        signal tapped()
        width: parent ? parent.width : 300; height: 44
        Accessible.role: tappable ? Accessible.Button : Accessible.StaticText
        Accessible.name: I18n.t(labelKey) + I18n.refresh
        Accessible.onPressAction: if (field.tappable) field.tapped()
        AppIcon { id: fieldIcon; x: 12; anchors.verticalCenter: parent.verticalCenter; width: 18; height: 18; name: field.icon; color: Theme.textSecondary }
        Text {
            id: fieldLabel
            textFormat: Text.PlainText
            anchors { left: fieldIcon.right; leftMargin: 10; verticalCenter: parent.verticalCenter }
            width: 120
            text: I18n.t(field.labelKey) + I18n.refresh
            font: TextStyles.regular(Theme.fontSmall); color: Theme.textSecondary; elide: Text.ElideRight
        }
        Row {
            id: valueSlot
            anchors { left: fieldLabel.right; leftMargin: 8; right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
            spacing: 6
            Row { id: extraSlot; spacing: 4; anchors.verticalCenter: parent.verticalCenter }
            Text { textFormat: Text.PlainText; visible: field.value.length > 0; text: field.value; font: TextStyles.medium(Theme.fontSmall); color: field.valueColor; anchors.verticalCenter: parent.verticalCenter }
            AppIcon { visible: field.tappable; width: 12; height: 12; name: "chevronDown"; color: Theme.textSecondary; anchors.verticalCenter: parent.verticalCenter }
        }
        Rectangle { anchors.bottom: parent.bottom; x: 12; width: parent.width - 24; height: 1; color: Theme.dividerRow }
        MouseArea { anchors.fill: parent; enabled: field.tappable; onClicked: field.tapped() }
    }

    component Tabs: Row {
        id: tabs
        property var labels: []
        property int current: 0
        property real tabHeight: 44
        property real fontSize: 15
        signal picked(int index)
        Repeater {
            model: tabs.labels
            delegate: Item {
                id: tab
                required property int index
                required property string modelData
                width: tabText.implicitWidth + 24; height: tabs.tabHeight
                Accessible.role: Accessible.PageTab
                Accessible.name: tabText.text
                Accessible.onPressAction: tabs.picked(index)
                Text {
                    id: tabText
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    text: I18n.t(tab.modelData) + I18n.refresh
                    font: tab.index === tabs.current ? TextStyles.bold(tabs.fontSize) : TextStyles.regular(tabs.fontSize)
                    color: tab.index === tabs.current ? Theme.accentMiniApp : Theme.textSecondary
                }
                Rectangle { visible: tab.index === tabs.current; anchors.bottom: parent.bottom; width: parent.width; height: 2; color: Theme.accentMiniApp }
                MouseArea { anchors.fill: parent; onClicked: tabs.picked(tab.index) }
            }
        }
    }

    AssigneeSheet {
        id: assigneeSheet
        onDone: users => detail.pickAssignees(users)
    }
    TaskOptionSheet {
        id: statusSheet
        title: I18n.t("task_status") + I18n.refresh
        options: detail.statusOptions
        onPicked: value => detail.pickStatus(value)
    }
    TaskOptionSheet {
        id: prioritySheet
        title: I18n.t("task_priority") + I18n.refresh
        options: detail.priorityOptions
        icon: "flag"
        onPicked: value => detail.pickPriority(value)
    }

    Item {
        id: navBar
        width: parent.width; height: 64
        Loader {
            x: 16; anchors.verticalCenter: parent.verticalCenter
            sourceComponent: page.embedded ? (page.onDismiss ? closeButton : null) : backButton
            Component { id: closeButton; RoundButton { objectName: "taskDetailClose"; icon: "closeThin"; label: I18n.t("close") + I18n.refresh; onTapped: page.onDismiss() } }
            Component { id: backButton; AppNavBarBackButton {} }
        }
        Text {
            textFormat: Text.PlainText
            objectName: "taskDetailKey"
            anchors.centerIn: parent
            text: detail.key
            font: TextStyles.medium(Theme.fontBody); color: Theme.textSecondary
        }
        RoundButton {
            objectName: "taskDetailWeb"
            visible: detail.webUrl.length > 0
            anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
            icon: "openInNew"; label: detail.key
            onTapped: detail.openWeb()
        }
    }
    Rectangle { id: navLine; anchors.top: navBar.bottom; width: parent.width; height: 1; color: Theme.divider }

    Flickable {
        id: body
        anchors { top: navLine.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
        contentHeight: bodyColumn.height + 32
        clip: true
        Column {
            id: bodyColumn
            x: 20; y: 16; width: body.width - 40
            spacing: 12
            Text {
                textFormat: Text.PlainText
                objectName: "taskDetailTitle"
                width: parent.width
                text: detail.title
                font: TextStyles.bold(Theme.fontTitle); color: Theme.textPrimary; wrapMode: Text.Wrap
            }
            Text {
                textFormat: Text.PlainText
                visible: detail.createdLine.length > 0
                width: parent.width
                text: detail.createdLine
                font: TextStyles.regular(Theme.fontSmall); color: Theme.textSecondary; wrapMode: Text.Wrap
            }
            Flow {
                width: parent.width; spacing: 8
                Pill {
                    objectName: "taskStatusPill"
                    label: detail.statusLabel; tint: detail.statusColor; editable: detail.canEdit
                    onTapped: statusSheet.open()
                }
                Pill {
                    objectName: "taskPriorityPill"
                    label: detail.priorityLabel; tint: detail.priorityColor; editable: detail.canEdit
                    icon: "flag"
                    onTapped: prioritySheet.open()
                }
                Pill {
                    visible: detail.blocked
                    label: I18n.t("task_blocked") + I18n.refresh; tint: Theme.danger
                }
            }
            Tabs {
                labels: ["task_tab_details", "task_activity"]
                current: detail.tab
                onPicked: index => detail.tab = index
            }
            // Details
            Column {
                visible: detail.tab === 0
                width: parent.width; spacing: 12
                Rectangle {
                    width: parent.width; height: fields.height; radius: Theme.radiusM
                    color: Theme.surface; border.width: 1; border.color: Theme.border
                    Column {
                        id: fields
                        width: parent.width
                        FieldRow {
                            objectName: "taskAssigneesRow"
                            visible: detail.canEdit; icon: "people"; labelKey: "task_assignees"
                            tappable: detail.canEdit
                            onTapped: { assigneeSheet.selected = detail.assigneeUsers; assigneeSheet.open() }
                            value: detail.assignees.length === 0 ? I18n.t("task_unassigned") + I18n.refresh : detail.assigneeExtra
                            valueColor: detail.assignees.length === 0 ? Theme.textSecondary : Theme.textPrimary
                            Repeater {
                                model: VariantRowsModel { key: "id"; rows: detail.assignees }
                                delegate: UserAvatarWidget { required property var row; size: 24; fontSize: 10; name: row.name; photoUrl: row.photo; anchors.verticalCenter: parent ? parent.verticalCenter : undefined }
                            }
                        }
                        FieldRow {
                            objectName: "taskStatusRow"
                            visible: detail.hasStatus; icon: "tickCircle"; labelKey: "task_status"
                            value: detail.statusLabel; tappable: detail.canEdit
                            onTapped: statusSheet.open()
                        }
                        FieldRow {
                            icon: "flag"; labelKey: "task_priority"
                            value: detail.priorityLabel; tappable: detail.canEdit
                            onTapped: prioritySheet.open()
                        }
                        FieldRow { visible: detail.typeName.length > 0; icon: "category"; labelKey: "task_type"; value: detail.typeName }
                        FieldRow {
                            icon: "calendar"; labelKey: "task_dates"
                            value: (detail.startText.length > 0 ? detail.startText : I18n.t("task_start")) + "  →  "
                                   + (detail.dueText.length > 0 ? detail.dueText : I18n.t("task_due")) + I18n.refresh
                            valueColor: detail.dueOverdue ? Theme.danger : Theme.textPrimary
                        }
                        FieldRow { visible: detail.projectText.length > 0; icon: "boxIcon"; labelKey: "task_tag_project"; value: detail.projectText }
                        FieldRow { visible: detail.canEdit; icon: "timerIcon"; labelKey: "task_time_tracked"; value: detail.tracked }
                        FieldRow { visible: detail.canEdit; icon: "checklist"; labelKey: "task_subtasks"; value: detail.subtasks }
                        FieldRow { visible: detail.canEdit; icon: "message"; labelKey: "task_comments"; value: detail.comments }
                    }
                }
                Text { text: I18n.t("task_description") + I18n.refresh; font: TextStyles.bold(Theme.fontBody); color: Theme.textPrimary }
                Rectangle {
                    width: parent.width; height: descriptionText.height + 24; radius: Theme.radiusM
                    color: Theme.surface; border.width: 1; border.color: Theme.border
                    Text {
                        id: descriptionText
                        textFormat: Text.PlainText
                        x: 12; y: 12; width: parent.width - 24
                        text: detail.description.length > 0 ? detail.description : I18n.t("task_no_description") + I18n.refresh
                        color: detail.description.length > 0 ? Theme.textPrimary : Theme.textSecondary
                        font: TextStyles.regular(Theme.fontBody); wrapMode: Text.Wrap
                    }
                }
            }
            // Activity
            Column {
                visible: detail.tab === 1
                width: parent.width; spacing: 12
                Tabs {
                    labels: ["all_key", "task_comments", "task_changes"]
                    tabHeight: 38; fontSize: 13.5
                    current: detail.activityFilter
                    onPicked: index => detail.activityFilter = index
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "taskNoActivity"
                    visible: detail.activityGroups.length === 0
                    width: parent.width; horizontalAlignment: Text.AlignHCenter
                    text: I18n.t(detail.activityFilter === 1 ? "task_no_comments" : "task_no_activity") + I18n.refresh
                    font: TextStyles.regular(Theme.fontBody); color: Theme.textSecondary
                }
                Repeater {
                    model: VariantRowsModel { key: "key"; rows: detail.activityGroups }
                    delegate: Column {
                        id: day
                        required property var row
                        objectName: "taskActivityDay_" + row.key
                        width: parent.width; spacing: 8
                        Row {
                            spacing: 8
                            Text { textFormat: Text.PlainText; text: day.row.label; font: TextStyles.bold(Theme.fontBody); color: Theme.textPrimary }
                            Rectangle {
                                width: Math.max(20, countText.implicitWidth + 10); height: 18; radius: 9; color: Theme.accent
                                Text { id: countText; textFormat: Text.PlainText; anchors.centerIn: parent; text: day.row.count; font: TextStyles.bold(Theme.fontCaption); color: Theme.textOnAccent }
                            }
                        }
                        Repeater {
                            model: VariantRowsModel { key: "key"; rows: day.row.items }
                            delegate: Rectangle {
                                id: entry
                                required property var row
                                objectName: "taskActivityEntry_" + row.key
                                width: day.width; height: 48; radius: Theme.radiusM
                                color: Theme.surfaceAlt
                                Row {
                                    x: 12; anchors.verticalCenter: parent.verticalCenter; spacing: 8
                                    Rectangle {
                                        width: 28; height: 28; radius: 8; color: Theme.surface
                                        AppIcon { anchors.centerIn: parent; width: 16; height: 16; name: entry.row.icon; color: Theme.accentMiniApp }
                                    }
                                    Text { textFormat: Text.PlainText; anchors.verticalCenter: parent.verticalCenter; text: I18n.t(entry.row.textKey) + I18n.refresh; font: TextStyles.medium(Theme.fontSmall); color: Theme.textPrimary }
                                    UserAvatarWidget { visible: entry.row.name.length > 0; anchors.verticalCenter: parent.verticalCenter; size: 20; fontSize: 9; name: entry.row.name; photoUrl: entry.row.photo }
                                    Text { textFormat: Text.PlainText; visible: entry.row.name.length > 0; anchors.verticalCenter: parent.verticalCenter; width: Math.min(implicitWidth, 140); elide: Text.ElideRight; text: entry.row.name + " ·"; font: TextStyles.regular(Theme.fontSmall); color: Theme.textSecondary }
                                    Text { textFormat: Text.PlainText; anchors.verticalCenter: parent.verticalCenter; text: entry.row.time; font: TextStyles.regular(Theme.fontSmall); color: Theme.textSecondary }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
