import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Relationship
// A repeating reminder for one contact: its start, "repeat every" 1 to 3 days, weeks, months or
// years (two fields whose menus offer the choices), and its week days (shown while any is
// chosen). The sheet's save button runs saveItem.
Item {
    id: sheet
    objectName: "customReminderSheet"
    property var contactId: 0
    property var recurrence: ({})
    property QtObject onSaved: null
    property CustomReminderController controller: CustomReminderController {}
    implicitHeight: column.implicitHeight + 8
    Component.onCompleted: sheet.controller.initFromMap(sheet.recurrence || {})
    function saveItem() { sheet.controller.saveItem(sheet.contactId || 0, sheet.onSaved) }

    Column {
        id: column
        width: sheet.width
        spacing: 12
        SelectDateRoundedWidget {
            objectName: "recurrenceStart"
            width: column.width
            futureOnly: true
            showTime: true
            date: ({ labelKey: "start_date",
                     item: { value: sheet.controller.startText.length > 0 ? sheet.controller.startDate : null,
                             text: sheet.controller.startText, error: sheet.controller.startError } })
            // The relationship pages' calendar sheet; the controller keeps the start and its text.
            openPicker: function(futureOnly, done, titleKey, showTime) {
                NetworkingPopup.openCalendar(futureOnly, showTime, titleKey, function(iso) { done([new Date(iso)]) })
            }
            onPicked: function(value) { sheet.controller.setStart(value) }
        }
        // "Repeat every", then the interval (none while yearly) and the unit: fields whose menus
        // offer the choices.
        Row {
            objectName: "repeatEvery"
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: I18n.t("repeat_every") + I18n.refresh
                font: TextStyles.medium(Theme.fontSubtitle); color: Theme.accentStrong
            }
            SelectableFieldWidget {
                objectName: "recurrenceInterval"
                visible: sheet.controller.frequency !== 3
                width: ScreenUtil.w(72)
                anchors.verticalCenter: parent.verticalCenter
                hintKey: "1"
                isRequired: false
                hasValue: sheet.controller.interval > 0
                choiceText: sheet.controller.interval > 0 ? String(sheet.controller.interval) : ""
                errorMessageKey: sheet.controller.intervalError
                onPressedAction: function() { sheet.controller.pickInterval() }
            }
            SelectableFieldWidget {
                objectName: "recurrenceFrequency"
                width: ScreenUtil.w(120)
                anchors.verticalCenter: parent.verticalCenter
                hintKey: "day"
                isRequired: false
                hasValue: sheet.controller.frequencyKey.length > 0
                choiceText: sheet.controller.frequencyKey.length > 0 ? I18n.t(sheet.controller.frequencyKey) + I18n.refresh : ""
                errorMessageKey: sheet.controller.frequencyError
                onPressedAction: function() { sheet.controller.pickFrequency() }
            }
        }
        Rectangle {
            objectName: "weekDays"
            visible: sheet.controller.anyDay
            width: column.width; height: 44; radius: 30
            color: Theme.surface; border.color: Theme.borderSoft
            Row {
                anchors.centerIn: parent
                spacing: 6
                Repeater {
                    model: sheet.controller.days
                    delegate: Rectangle {
                        required property var modelData
                        required property int index
                        objectName: "weekDay" + index
                        width: 36; height: 32; radius: 16
                        color: modelData.selected ? Theme.accentStrong : Theme.transparent
                        Accessible.role: Accessible.CheckBox
                        Accessible.name: modelData.code
                        Accessible.checked: modelData.selected
                        Accessible.onPressAction: sheet.controller.toggleDay(index)
                        Text {
                            textFormat: Text.PlainText
                            anchors.centerIn: parent
                            text: modelData.code
                            font: TextStyles.medium(Theme.fontBody)
                            color: modelData.selected ? Theme.textOnAccent : Theme.textInk
                        }
                        MouseArea { anchors.fill: parent; onClicked: sheet.controller.toggleDay(index) }
                    }
                }
            }
        }
    }
    // Over the sheet while its series is saved.
    BusyLayer {
        objectName: "customReminderBusy"
        anchors.fill: parent
        pendingIds: ["addReminder", "updateReminder", "updateRecurrence"]
        z: 1
    }
}
