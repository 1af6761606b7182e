import QtQuick
import Tarvo.UiKit
// The form field for one date: a read-only rounded field that shows the chosen date and opens the
// date picker when pressed; a picked date replaces the item's value, clears its error and is shown
// in the language's numeric year-month-day form. Closing the picker without a date changes nothing.
//
// `date`: { labelKey, item: { value (a Date or null), text, error } }, changed in place.
Column {
    id: field
    objectName: "selectDateField"
    property var date: ({ labelKey: "", item: { value: null, text: "", error: "" } })
    property bool futureOnly: false
    property bool showTime: false
    // Opens a picker: function(futureOnly, onResult(list of dates), titleKey, showTime). Without
    // one the built-in calendar serves.
    property var openPicker: null
    property int revision: 0
    readonly property var item: { revision; return date.item }
    // After a date was picked and written into the item.
    signal picked(var value)
    width: parent ? parent.width : 320

    function open() {
        const cb = function(dates) { field.apply(dates) }
        if (openPicker) { openPicker(futureOnly, cb, date.labelKey, showTime); return }
        calendar.futureOnly = futureOnly
        calendar.showTime = showTime
        calendar.titleKey = date.labelKey || ""
        calendar.onResult = cb
        calendar.open()
    }
    function apply(dates) {
        if (!dates || dates.length === 0 || dates[0] === null || dates[0] === undefined) return
        const d = dates[0]
        date.item.value = d
        date.item.error = ""
        date.item.text = FormKit.dateFieldText(d)
        revision++
        picked(d)
    }

    SelectableFieldWidget {
        objectName: "selectDateInput"
        width: field.width
        labelKey: field.date.labelKey || ""
        hintKey: field.date.labelKey || ""
        hasValue: field.item.value !== null && field.item.value !== undefined
        choiceText: field.item.text || ""
        errorMessageKey: field.item.error || ""
        onPressedAction: function() { field.open() }
    }
    CalendarPickerPopup { id: calendar }
}
