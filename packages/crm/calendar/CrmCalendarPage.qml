import QtQuick
import Tarvo.UiKit
import Tarvo.Desktop
import Tarvo.Localization
import Tarvo.CalendarKit
import Tarvo.Crm
// The CRM's meetings in the shared calendar views: back, title, refresh and "+" (the new-meeting
// form), the month bar, and the month, week and day views. A meeting opens its sheet (no answers;
// join when it has a call and is not cancelled); an empty hour opens the new-meeting form.
Rectangle {
    id: page
    objectName: "crmCalendarPage"
    property string routeName
    color: CrmColors.calendarPage
    readonly property CrmCalendarModel cm: CrmCalendarModel {}
    Accessible.role: Accessible.Pane
    Accessible.name: "CRM calendar"

    Item {
        id: navBar
        x: ScreenUtil.r(12); y: ScreenUtil.r(8)
        width: parent.width - 2 * ScreenUtil.r(12); height: ScreenUtil.r(56)
        MiniAppBackButton { id: back; anchors.left: parent.left; anchors.verticalCenter: parent.verticalCenter; callback: function() { Router.pop() } }
        // The title takes what the buttons leave, so they stay within the window however narrow.
        CalendarTitle {
            anchors.left: back.right; anchors.leftMargin: ScreenUtil.r(10)
            anchors.right: refresh.left; anchors.rightMargin: ScreenUtil.r(10)
            anchors.verticalCenter: parent.verticalCenter
        }
        CalendarSquareButton {
            id: refresh
            objectName: "crmCalendarRefresh"
            anchors.right: add.left; anchors.rightMargin: ScreenUtil.r(10)
            anchors.verticalCenter: parent.verticalCenter
            icon: "refresh"
            tooltip: I18n.t("refresh") + I18n.refresh
            busy: page.cm.controller !== null && page.cm.controller.loading
            onTapped: page.cm.controller.reload()
        }
        CalendarSquareButton {
            id: add
            objectName: "crmCalendarNew"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            icon: "headerPlus"
            tooltip: I18n.t("calendar_new") + I18n.refresh
            onTapped: page.cm.newMeeting()
        }
    }
    CalendarMonthBar {
        id: monthBar
        anchors { left: parent.left; right: parent.right; top: navBar.bottom }
        controller: page.cm.controller
        onPickMonth: page.cm.pickMonth()
    }
    MobileCalendarView {
        anchors { left: parent.left; right: parent.right; top: monthBar.bottom; bottom: parent.bottom }
        controller: page.cm.controller
        bottomInset: ScreenUtil.r(24)
        onOpen: entryId => page.cm.openEntry(entryId)
        onSlotTapped: start => page.cm.newMeeting()
    }
}
