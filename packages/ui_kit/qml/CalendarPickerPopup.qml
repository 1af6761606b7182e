import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.Localization
// The date picker the date field opens: a month grid with the month's name and arrows, an
// optional time of day, and a confirm button that hands the picked dates to `onResult` (an empty
// list when closed without a pick). With `futureOnly`, days before today cannot be picked; with
// `firstDay` or `lastDay` (each optional), no day before the first or after the last can be, and
// `initialDay` is the month shown and the day marked when it opens.
Popup {
    id: picker
    objectName: "calendarPicker"
    property bool futureOnly: false
    property bool showTime: false
    property string titleKey
    property var onResult: null
    property date picked: new Date(NaN)
    property date firstDay: new Date(NaN)
    property date lastDay: new Date(NaN)
    property date initialDay: new Date(NaN)
    property int hour: 9
    property int minute: 0
    property int shownMonth: new Date().getMonth()
    property int shownYear: new Date().getFullYear()
    readonly property bool hasPick: !isNaN(picked.getTime())
    parent: Overlay.overlay
    modal: true
    anchors.centerIn: parent
    width: 340
    padding: 16
    background: Rectangle { radius: Theme.radiusL; color: Theme.surface; border.color: Theme.borderSoft }

    function isBeforeToday(d) {
        const t = new Date(); t.setHours(0, 0, 0, 0)
        const day = new Date(d); day.setHours(0, 0, 0, 0)
        return day.getTime() < t.getTime()
    }
    function dayValue(d) { const day = new Date(d); day.setHours(0, 0, 0, 0); return day.getTime() }
    function isOutside(d) {
        if (futureOnly && isBeforeToday(d)) return true
        if (!isNaN(firstDay.getTime()) && dayValue(d) < dayValue(firstDay)) return true
        return !isNaN(lastDay.getTime()) && dayValue(d) > dayValue(lastDay)
    }
    function pick(d) { if (isOutside(d)) return; picked = d }
    function finish(list) { const cb = onResult; close(); if (cb) cb(list) }
    function confirm() {
        if (!hasPick) { finish([]); return }
        const d = new Date(picked)
        if (showTime || futureOnly) d.setHours(hour, minute, 0, 0)
        finish([d])
    }
    onOpened: {
        const start = isNaN(initialDay.getTime()) ? new Date() : initialDay
        picked = isNaN(initialDay.getTime()) ? new Date(NaN) : new Date(initialDay)
        shownMonth = start.getMonth(); shownYear = start.getFullYear()
    }

    contentItem: Column {
        spacing: Theme.spacingSm
        Text { textFormat: Text.PlainText; visible: picker.titleKey.length > 0; text: I18n.t(picker.titleKey) + I18n.refresh; font: TextStyles.bold(Theme.fontSubtitle); color: Theme.textPrimary }
        Row {
            width: parent.width
            Text { objectName: "calendarPrev"; text: "‹"; font: TextStyles.bold(22); width: 30
                   MouseArea { anchors.fill: parent; onClicked: { if (picker.shownMonth === 0) { picker.shownMonth = 11; picker.shownYear-- } else picker.shownMonth-- } } }
            Text { textFormat: Text.PlainText; objectName: "calendarMonth"; width: parent.width - 60; horizontalAlignment: Text.AlignHCenter
                   text: Qt.locale(I18n.language).standaloneMonthName(picker.shownMonth) + " " + picker.shownYear + I18n.refresh
                   font: TextStyles.medium(Theme.fontBodyLarge); color: Theme.textPrimary }
            Text { objectName: "calendarNext"; text: "›"; font: TextStyles.bold(22); width: 30; horizontalAlignment: Text.AlignRight
                   MouseArea { anchors.fill: parent; onClicked: { if (picker.shownMonth === 11) { picker.shownMonth = 0; picker.shownYear++ } else picker.shownMonth++ } } }
        }
        DayOfWeekRow { width: parent.width; locale: Qt.locale(I18n.language); font: TextStyles.medium(Theme.fontCaption) }
        MonthGrid {
            id: grid
            objectName: "calendarGrid"
            width: parent.width
            height: 6 * 38
            month: picker.shownMonth; year: picker.shownYear
            locale: Qt.locale(I18n.language)
            delegate: Rectangle {
                required property var model
                readonly property bool blocked: picker.isOutside(model.date)
                readonly property bool chosen: picker.hasPick && model.date.toDateString() === picker.picked.toDateString()
                objectName: "calendarDay_" + model.year + "_" + (model.month + 1) + "_" + model.day
                implicitHeight: 36
                radius: 18
                color: chosen ? Theme.accent : Theme.transparent
                opacity: model.month === grid.month ? 1 : 0.35
                Text {
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    text: parent.model.day
                    font: TextStyles.medium(Theme.fontBody)
                    color: parent.chosen ? Theme.textOnAccent : parent.blocked ? Theme.textDisabled : (parent.model.today ? Theme.accent : Theme.textPrimary)
                }
            }
            onClicked: function(date) { picker.pick(date) }
        }
        Row {
            visible: picker.showTime
            spacing: Theme.spacingS
            SpinBox { objectName: "calendarHour"; from: 0; to: 23; value: picker.hour; onValueModified: picker.hour = value; editable: true }
            SpinBox { objectName: "calendarMinute"; from: 0; to: 59; value: picker.minute; onValueModified: picker.minute = value; editable: true }
        }
        Row {
            spacing: Theme.spacingS
            ButtonWidget { objectName: "calendarCancel"; width: 146; buttonHeight: 40; text: "cancel"; backgroundColor: Theme.neutralAlt; textColor: Theme.textPrimary; onPressed: picker.finish([]) }
            ButtonWidget { objectName: "calendarConfirm"; width: 146; buttonHeight: 40; text: "confirm"; backgroundColor: Theme.accent; enabled: picker.hasPick; onPressed: picker.confirm() }
        }
    }
}
