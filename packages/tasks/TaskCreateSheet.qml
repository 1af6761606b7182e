import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
import Tarvo.Tasks
// A task written down in the app: its title, due day, status, priority, kind and description. It
// goes to the top of the tasks home's list under `nextKey`; nothing is sent anywhere.
Rectangle {
    id: sheet
    objectName: "taskCreateSheet"
    property string nextKey
    property string initials
    property string routeName
    // Shown as a sheet: as wide as its dialog (or the window), as high as its form asks.
    property bool inDesktopDialog: false
    color: Theme.surfaceAlt
    implicitWidth: 460
    implicitHeight: 700

    TaskCreateModel { id: form }

    CalendarPickerPopup {
        id: picker
        firstDay: form.firstDay
        lastDay: form.lastDay
        onResult: function(days) { if (days.length > 0) form.due = days[0] }
    }

    component ChoiceMenu: Menu {
        id: menu
        property var choices: []
        property int current: -1
        signal chosen(int value)
        Repeater {
            model: menu.choices
            delegate: MenuItem {
                required property var modelData
                text: I18n.t(modelData.labelKey) + I18n.refresh
                checkable: true
                checked: modelData.value === menu.current
                onTriggered: menu.chosen(modelData.value)
            }
        }
    }

    // A chip leads with its icon, or with a small square of `square`'s colour, or with a violet
    // circle (`avatar`) holding `avatarText`; a chip that opens a menu ends in a down arrow.
    component Chip: Rectangle {
        id: chip
        property string icon
        property real iconRotation: 0
        property string label
        property color tint: Theme.textSecondary
        property color square: Theme.transparent
        property bool avatar: false
        property string avatarText
        property bool menu: false
        signal tapped()
        height: 32; radius: 16; width: chipRow.width + 20
        color: Theme.surface; border.width: 1; border.color: Theme.border
        Accessible.role: Accessible.Button
        Accessible.name: label
        Accessible.onPressAction: chip.tapped()
        Row {
            id: chipRow
            anchors.centerIn: parent; spacing: 6
            AppIcon { visible: chip.icon.length > 0; width: 14; height: 14; name: chip.icon; color: chip.tint; rotation: chip.iconRotation; anchors.verticalCenter: parent.verticalCenter }
            Rectangle { objectName: "chipSquare"; visible: chip.square.a > 0; width: 10; height: 10; radius: 2; color: chip.square; anchors.verticalCenter: parent.verticalCenter }
            Rectangle {
                objectName: "chipAvatar"
                visible: chip.avatar
                width: 20; height: 20; radius: 10; color: Theme.avatarViolet
                anchors.verticalCenter: parent.verticalCenter
                Text { textFormat: Text.PlainText; anchors.centerIn: parent; text: chip.avatarText; font: TextStyles.bold(9); color: Theme.textOnAccent }
            }
            Text { textFormat: Text.PlainText; text: chip.label; font: TextStyles.medium(Theme.fontSmall); color: Theme.textPrimary; anchors.verticalCenter: parent.verticalCenter }
            AppIcon { objectName: "chipMenuArrow"; visible: chip.menu; width: 12; height: 12; name: "chevronDown"; color: Theme.textSecondary; anchors.verticalCenter: parent.verticalCenter }
        }
        MouseArea { anchors.fill: parent; onClicked: chip.tapped() }
    }

    Item {
        id: header
        width: parent.width; height: 60
        Text { x: 20; anchors.verticalCenter: parent.verticalCenter; text: I18n.t("task_new") + I18n.refresh; font: TextStyles.bold(Theme.fontHeading); color: Theme.textPrimary }
        Chip {
            id: kindChip
            objectName: "taskKindChip"
            anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
            icon: "tagPrice"; menu: true
            label: I18n.t(form.source < 0 ? "task_type" : form.sources[form.source].labelKey) + I18n.refresh
            onTapped: kindMenu.popup(kindChip, 0, kindChip.height)
            ChoiceMenu { id: kindMenu; choices: form.sources; current: form.source; onChosen: value => form.source = value }
        }
    }

    Flickable {
        anchors { top: header.bottom; left: parent.left; right: parent.right; bottom: buttons.top; bottomMargin: 12 }
        contentHeight: formColumn.height + 16
        clip: true
        Column {
            id: formColumn
            x: 20; width: parent.width - 40
            spacing: 14
            SheetField {
                objectName: "taskTitle"
                width: parent.width
                labelKey: "task_name"; hintKey: "task_name"
                onEdited: text => form.title = text
                Component.onCompleted: input.forceActiveFocus()
            }
            Text { width: parent.width; wrapMode: Text.Wrap; text: I18n.t("task_name_hint") + I18n.refresh; font: TextStyles.regular(Theme.fontCaption); color: Theme.textSecondary }
            Flow {
                width: parent.width; spacing: 8
                Chip { objectName: "taskDueChip"; icon: "calendar"; label: form.dueLabel; onTapped: { picker.initialDay = form.due; picker.open() } }
                Chip {
                    objectName: "taskAssigneeChip"
                    avatar: true; avatarText: sheet.initials; label: I18n.t("task_assigned_to_you") + I18n.refresh
                    onTapped: Router.snackBar(I18n.t("coming_soon"), false, false, "")
                }
                Chip { icon: "arrowUp"; iconRotation: 45; label: I18n.t("task_associate") + I18n.refresh; onTapped: Router.snackBar(I18n.t("coming_soon"), false, false, "") }
                Chip {
                    id: statusChip
                    objectName: "taskStatusChip"
                    square: form.statuses[form.status].color
                    label: I18n.t(form.statuses[form.status].labelKey) + I18n.refresh
                    onTapped: statusMenu.popup(statusChip, 0, statusChip.height)
                    ChoiceMenu { id: statusMenu; choices: form.statuses; current: form.status; onChosen: value => form.status = value }
                }
                Chip {
                    id: priorityChip
                    objectName: "taskPriorityChip"
                    icon: "flag"; tint: form.priorities[form.priority].color
                    label: I18n.t(form.priorities[form.priority].labelKey) + I18n.refresh
                    onTapped: priorityMenu.popup(priorityChip, 0, priorityChip.height)
                    ChoiceMenu { id: priorityMenu; choices: form.priorities; current: form.priority; onChosen: value => form.priority = value }
                }
            }
            SheetField {
                id: description
                objectName: "taskDescription"
                width: parent.width; lines: 3
                labelKey: "task_description"; noteKey: "task_optional"; hintKey: "task_description_hint"
            }
        }
    }

    Row {
        id: buttons
        anchors { bottom: parent.bottom; bottomMargin: 20; left: parent.left; leftMargin: 20 }
        width: parent.width - 40; spacing: 12
        ButtonWidget {
            objectName: "taskCreateCancel"
            width: (parent.width - 12) / 2; buttonHeight: 44; text: "cancel"
            backgroundColor: Theme.neutralAlt; textColor: Theme.textPrimary
            onPressed: Router.pop()
        }
        ButtonWidget {
            objectName: "taskCreateAdd"
            width: (parent.width - 12) / 2; buttonHeight: 44; text: "task_add"
            backgroundColor: form.canAdd ? Theme.accentMiniApp : Theme.accentSoft
            enabled: form.canAdd
            onPressed: { form.add(description.text, sheet.nextKey); Router.pop() }
        }
    }
}
