import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvo.UiKit
import Tarvo.Desktop
import Tarvo.Localization
import Tarvo.CalendarKit

// The date chooser of the relationship network's sheets: a month calendar (Monday first; future
// or past days only) and, when asked, a time row. The sheet's confirm calls `onSave`.
Item {
    id: popup
    objectName: "calendarPopUp"
    property bool futureMode: true
    property bool showTime: false
    property string initDate
    // Given the chosen date ("yyyy-MM-ddTHH:mm:ss", or nothing) through its call().
    property QtObject chosen: null
    property date shownMonth: { const t = CalendarLook.todayKey(); return new Date(Number(t.slice(0, 4)), Number(t.slice(5, 7)) - 1, 1) }
    implicitHeight: column.implicitHeight + 16
    implicitWidth: 360

    CalendarPopUpModel {
        id: chooser
        futureMode: popup.futureMode
        Component.onCompleted: initDate = popup.initDate
        onDatesChosen: dates => { if (popup.chosen) popup.chosen.call(dates.length > 0 ? dates[0] : undefined) }
    }
    function onSave() { return chooser.onSave() }
    function key(d) { return Qt.formatDate(d, "yyyy-MM-dd") }

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 8
        RowLayout {
            Layout.fillWidth: true
            Item {
                width: 36; height: 36
                Accessible.role: Accessible.Button
                Accessible.name: I18n.t("previous") + I18n.refresh
                AppIcon { anchors.centerIn: parent; width: 20; height: 20; name: "chevronPrev"; color: Theme.textPrimary }
                opacity: enabled ? 1 : 0.3
                enabled: chooser.canShowMonth(popup.key(new Date(popup.shownMonth.getFullYear(), popup.shownMonth.getMonth() - 1, 1)))
                MouseArea { anchors.fill: parent; onClicked: popup.shownMonth = new Date(popup.shownMonth.getFullYear(), popup.shownMonth.getMonth() - 1, 1) }
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: CalendarLook.formatIn(popup.key(popup.shownMonth), "MMMM", "en") + "   " + popup.shownMonth.getFullYear()
                font: TextStyles.bold(16)
                color: Theme.textPrimary
            }
            Item {
                width: 36; height: 36
                Accessible.role: Accessible.Button
                Accessible.name: I18n.t("next") + I18n.refresh
                AppIcon { anchors.centerIn: parent; width: 20; height: 20; name: "chevronRightThin"; color: Theme.textPrimary }
                opacity: enabled ? 1 : 0.3
                enabled: chooser.canShowMonth(popup.key(new Date(popup.shownMonth.getFullYear(), popup.shownMonth.getMonth() + 1, 1)))
                MouseArea { anchors.fill: parent; onClicked: popup.shownMonth = new Date(popup.shownMonth.getFullYear(), popup.shownMonth.getMonth() + 1, 1) }
            }
        }
        Row {
            Layout.fillWidth: true
            Repeater {
                model: chooser.weekdays
                delegate: Text {
                    textFormat: Text.PlainText
                    required property string modelData
                    width: column.width / 7
                    horizontalAlignment: Text.AlignHCenter
                    text: modelData
                    font: TextStyles.medium(Theme.fontCaption)
                    color: Theme.textSecondary
                }
            }
        }
        MonthGrid {
            id: grid
            Layout.fillWidth: true
            Layout.preferredHeight: 6 * 40
            month: popup.shownMonth.getMonth()
            year: popup.shownMonth.getFullYear()
            locale: Qt.locale("en_GB")
            delegate: Item {
                id: day
                required property var model
                readonly property string dayKey: popup.key(model.date)
                readonly property bool inMonth: model.month === grid.month
                readonly property bool selectable: inMonth && chooser.isSelectable(dayKey)
                readonly property bool chosen: chooser.selectedDay === dayKey
                readonly property bool today: dayKey === CalendarLook.todayKey()
                implicitHeight: 38
                // Days of the neighbouring months keep their place but show nothing.
                opacity: inMonth ? 1 : 0
                Accessible.role: Accessible.Button
                Accessible.name: dayKey
                Rectangle {
                    anchors.centerIn: parent
                    width: 36; height: 36; radius: 18
                    visible: day.chosen
                    gradient: Gradient {
                        GradientStop { position: 0; color: Theme.accentGradientTop }
                        GradientStop { position: 1; color: Theme.accentGradientBottom }
                    }
                }
                Text {
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    text: day.model.day
                    font: TextStyles.medium(Theme.fontBody)
                    color: day.chosen ? Theme.textOnAccent : day.today ? Theme.accent : day.selectable ? Theme.textPrimary : Theme.textDisabled
                }
                MouseArea { anchors.fill: parent; enabled: day.selectable; onClicked: chooser.choose(day.dayKey) }
            }
        }
        RowLayout {
            visible: popup.showTime
            Layout.fillWidth: true
            Layout.leftMargin: 12; Layout.rightMargin: 12
            Text { Layout.fillWidth: true; text: I18n.t("time") + I18n.refresh; font: TextStyles.medium(16); color: Theme.textPrimary }
            BouncingWidget {
                objectName: "popupTime"
                width: timeText.implicitWidth + 16; height: timeText.implicitHeight + 16
                Accessible.role: Accessible.Button
                Accessible.name: timeText.text
                Rectangle { anchors.fill: parent; radius: 8; color: Theme.surfaceMuted }
                Text { id: timeText; textFormat: Text.PlainText; objectName: "popupTimeText"; anchors.centerIn: parent; text: chooser.timeText; font: TextStyles.medium(Theme.fontBody); color: Theme.textPrimary }
                onPressed: chooser.pickTime()
            }
        }
    }
}
