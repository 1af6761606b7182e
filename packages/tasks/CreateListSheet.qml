import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
import Tarvo.Tasks
// A new list of the task service: its name, the key that follows the name until the member types
// one, a description, the dates, an hours budget and who may see it. The created list goes to the
// top of the member's lists.
Rectangle {
    id: sheet
    objectName: "createListSheet"
    property string routeName
    // Shown as a sheet: as wide as its dialog (or the window), as high as its form asks.
    property bool inDesktopDialog: false
    color: Theme.surfaceAlt
    implicitWidth: 460
    implicitHeight: 760

    CreateListModel {
        id: form
        objectName: "createListForm"
        onCreated: Router.pop()
        onFailed: message => { if (sheet.visible) Router.snackBar(message, true, false, "") }
    }

    CalendarPickerPopup {
        id: picker
        property bool forStart: true
        onResult: function(days) {
            if (days.length === 0) return
            if (forStart) form.startDate = days[0]; else form.dueDate = days[0]
        }
    }
    function pickDate(start) {
        const bounds = form.pickerBounds(start)
        picker.forStart = start
        picker.firstDay = bounds.first
        picker.lastDay = bounds.last
        picker.initialDay = bounds.initial
        picker.open()
    }

    Item {
        id: header
        width: parent.width; height: 60
        Text { x: 20; anchors.verticalCenter: parent.verticalCenter; text: I18n.t("list_new") + I18n.refresh; font: TextStyles.bold(Theme.fontHeading); color: Theme.textPrimary }
        Item {
            objectName: "createListClose"
            anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
            width: 32; height: 32
            Accessible.role: Accessible.Button
            Accessible.name: I18n.t("close") + I18n.refresh
            Accessible.onPressAction: Router.pop()
            AppIcon { anchors.centerIn: parent; width: 18; height: 18; name: "closeThin"; color: Theme.textSecondary }
            MouseArea { anchors.fill: parent; onClicked: Router.pop() }
        }
    }

    Flickable {
        anchors { top: header.bottom; left: parent.left; right: parent.right; bottom: buttons.top; bottomMargin: 12 }
        contentHeight: formColumn.height + 16
        clip: true
        Column {
            id: formColumn
            x: 20; width: parent.width - 40
            spacing: 16
            Row {
                width: parent.width; spacing: 12
                SheetField {
                    objectName: "listName"
                    width: parent.width - 132
                    labelKey: "name"; hintKey: "list_name_hint"
                    text: form.name
                    onEdited: text => form.name = text
                    Component.onCompleted: input.forceActiveFocus()
                }
                SheetField {
                    id: keyField
                    objectName: "listKey"
                    width: 120
                    labelKey: "list_key"; hintKey: "list_key_hint"
                    validator: /[A-Za-z0-9]/
                    maximumLength: 10
                    onEdited: text => form.editKey(text)
                    // The field filters what is typed by writing its own text, which would end a
                    // binding: the key the model holds (and sends) is written back on every change.
                    Component.onCompleted: text = form.key
                    Connections {
                        target: form
                        function onChanged() { if (keyField.text !== form.key) keyField.text = form.key }
                    }
                }
            }
            SheetField {
                objectName: "listDescription"
                width: parent.width; lines: 2; maxLines: 5
                labelKey: "task_description"; hintKey: "list_description_hint"
                onEdited: text => form.description = text
            }
            Column {
                width: parent.width; spacing: 6
                Text { text: I18n.t("list_dates") + I18n.refresh; font: TextStyles.medium(Theme.fontSmall); color: Theme.textSecondary }
                Rectangle {
                    width: parent.width; height: 44; radius: Theme.radiusM
                    color: Theme.surface; border.width: 1; border.color: Theme.border
                    Repeater {
                        model: [true, false]
                        delegate: Item {
                            id: half
                            required property bool modelData
                            required property int index
                            readonly property date day: modelData ? form.startDate : form.dueDate
                            readonly property bool set: !isNaN(day.getTime())
                            x: index === 0 ? 0 : parent.width / 2 + 12
                            width: parent.width / 2 - 12; height: parent.height
                            Accessible.role: Accessible.Button
                            Accessible.name: I18n.t(modelData ? "task_start" : "task_due") + I18n.refresh
                            Accessible.onPressAction: sheet.pickDate(half.modelData)
                            Row {
                                x: 12; anchors.verticalCenter: parent.verticalCenter; spacing: 8
                                AppIcon { width: 16; height: 16; name: "calendar"; color: Theme.textSecondary; anchors.verticalCenter: parent.verticalCenter }
                                Text {
                                    textFormat: Text.PlainText
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: half.set ? (half.modelData ? form.startText : form.dueText) + I18n.refresh : I18n.t(half.modelData ? "task_start" : "task_due") + I18n.refresh
                                    font: TextStyles.regular(Theme.fontBody); color: half.set ? Theme.textPrimary : Theme.textHint
                                }
                            }
                            MouseArea { anchors.fill: parent; onClicked: sheet.pickDate(half.modelData) }
                        }
                    }
                    AppIcon { anchors.centerIn: parent; width: 14; height: 14; name: "arrowRightIcon"; color: Theme.textSecondary }
                }
            }
            SheetField {
                objectName: "listHours"
                width: 200
                labelKey: "list_hours_budget"; hintKey: "list_hours_budget"
                validator: /[0-9.,]/
                onEdited: text => form.hours = text
            }
            Column {
                width: parent.width; spacing: 6
                Text { text: I18n.t("list_visibility") + I18n.refresh; font: TextStyles.medium(Theme.fontSmall); color: Theme.textSecondary }
                Rectangle {
                    width: parent.width; height: 44; radius: Theme.radiusM; color: Theme.neutral
                    Rectangle {
                        x: form.visibility === 0 ? 4 : parent.width / 2
                        y: 4; width: parent.width / 2 - 4; height: parent.height - 8; radius: Theme.radiusS
                        color: Theme.surface
                        Behavior on x { NumberAnimation { duration: 180 } }
                    }
                    Repeater {
                        model: [["globeIcon", "list_visibility_public"], ["lock", "list_visibility_private"]]
                        delegate: Item {
                            id: part
                            required property var modelData
                            required property int index
                            x: index * parent.width / 2; width: parent.width / 2; height: parent.height
                            Accessible.role: Accessible.RadioButton
                            Accessible.name: I18n.t(modelData[1]) + I18n.refresh
                            Accessible.checked: form.visibility === index
                            Accessible.onPressAction: form.visibility = part.index
                            Row {
                                anchors.centerIn: parent; spacing: 6
                                AppIcon { width: 16; height: 16; name: part.modelData[0]; color: Theme.textPrimary; anchors.verticalCenter: parent.verticalCenter }
                                Text { textFormat: Text.PlainText; text: I18n.t(part.modelData[1]) + I18n.refresh; font: form.visibility === part.index ? TextStyles.bold(Theme.fontBody) : TextStyles.regular(Theme.fontBody); color: Theme.textPrimary }
                            }
                            MouseArea { anchors.fill: parent; onClicked: form.visibility = part.index }
                        }
                    }
                }
                Text {
                    textFormat: Text.PlainText
                    width: parent.width; wrapMode: Text.Wrap
                    text: I18n.t(form.visibility === 0 ? "list_visibility_public_hint" : "list_visibility_private_hint") + I18n.refresh
                    font: TextStyles.regular(Theme.fontSmall); color: Theme.textSecondary
                }
            }
        }
    }

    Row {
        id: buttons
        anchors { bottom: parent.bottom; bottomMargin: 20; left: parent.left; leftMargin: 20 }
        width: parent.width - 40; spacing: 12
        ButtonWidget {
            objectName: "createListCancel"
            width: (parent.width - 12) / 3; buttonHeight: 44; text: "cancel"
            backgroundColor: Theme.neutralAlt; textColor: Theme.textPrimary
            enabled: !form.isCreating
            onPressed: Router.pop()
        }
        ButtonWidget {
            objectName: "createListCreate"
            width: (parent.width - 12) * 2 / 3; buttonHeight: 44; text: "list_create"
            backgroundColor: Theme.accentMiniApp
            opacity: form.canCreate ? 1 : 0.45
            busy: form.isCreating
            onPressed: form.create()
        }
    }
}
