import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.CalendarKit
import Tarvo.Calendar

// The calendar of the phone layout, on the calendar kept for the whole program: its bar (title,
// refresh, new meeting), the month bar and the month, week and day views. A tapped entry opens its
// sheet; a tapped empty hour offers a new meeting there.
Rectangle {
    id: page
    objectName: "mobileCalendarPage"
    property string routeName
    property real bottomInset: 84
    property bool showNavBar: true
    readonly property CalendarController controller: calendarState.controller
    color: Theme.background
    Accessible.role: Accessible.Pane
    Accessible.name: I18n.t("calendar") + I18n.refresh

    CalendarPageState { id: calendarState; kept: true }

    // The bar: the title, refresh and new meeting. The page draws it unless its host shows it in
    // a top bar of its own (`showNavBar` off).
    readonly property Component navBar: Component {
        Rectangle {
            objectName: "calendarNavBar"
            height: 64
            color: Theme.surfaceMuted
            Row {
                anchors { fill: parent; leftMargin: 16; rightMargin: 16 }
                spacing: 12
                CalendarTitle { width: parent.width - 44 * 2 - 12 - 8 - 12; anchors.verticalCenter: parent.verticalCenter }
                CalendarSquareButton {
                    objectName: "calendarRefresh"
                    anchors.verticalCenter: parent.verticalCenter
                    icon: "refresh"
                    tooltip: I18n.t("refresh") + I18n.refresh
                    busy: page.controller !== null && page.controller.loading
                    onTapped: page.controller.reload()
                }
                CalendarSquareButton {
                    objectName: "calendarNew"
                    anchors.verticalCenter: parent.verticalCenter
                    icon: "headerPlus"
                    tooltip: I18n.t("calendar_new") + I18n.refresh
                    onTapped: calendarState.newMeeting("")
                }
            }
        }
    }
    Loader { id: ownBar; width: parent.width; active: page.showNavBar; sourceComponent: page.navBar }
    CalendarMonthBar {
        id: monthBar
        anchors { left: parent.left; right: parent.right; top: ownBar.bottom }
        controller: page.controller
        onPickMonth: calendarState.pickMonth()
    }
    MobileCalendarView {
        anchors { left: parent.left; right: parent.right; top: monthBar.bottom; bottom: parent.bottom }
        controller: page.controller
        bottomInset: page.bottomInset
        onOpen: entryId => calendarState.openEntry(entryId)
        onSlotTapped: start => calendarState.newMeeting(start)
    }
}
