import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Relationship
// A repeating reminder for one contact: its start, "repeat every" 1 to 3 days, weeks, months or
// years, and its week days (shown while any is chosen). The sheet's save button runs saveItem.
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
        Text { text: I18n.t("repeat_every") + I18n.refresh; font: TextStyles.medium(Theme.fontSubtitle); color: Theme.accentStrong }
        ChoiceChipsWidget {
            objectName: "recurrenceInterval"
            visible: sheet.controller.frequency !== 3
            width: column.width
            chips: [1, 2, 3].map(function(n) { return { textKey: String(n), id: n, selected: sheet.controller.interval === n } })
            errorKey: sheet.controller.intervalError
            onChosen: function(index) { sheet.controller.setInterval(index + 1) }
        }
        ChoiceChipsWidget {
            objectName: "recurrenceFrequency"
            width: column.width
            chips: ["day", "week", "month", "year"].map(function(k, i) { return { textKey: k, id: i, selected: sheet.controller.frequency === i } })
            errorKey: sheet.controller.frequencyError
            onChosen: function(index) { sheet.controller.setFrequency(index) }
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
