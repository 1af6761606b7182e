import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.CalendarKit
import Tarvo.Calendar

// The desktop calendar: the sidebar, the toolbar, the unread meetings, the month view or the time
// grid, and the peek card of the selected entry.
Rectangle {
    id: page
    objectName: "calendarPage"
    property string routeName
    readonly property CalendarController controller: state.controller
    color: Theme.surface
    Accessible.role: Accessible.Pane
    Accessible.name: I18n.t("calendar") + I18n.refresh

    CalendarPageState { id: state }

    CalendarSidebar {
        id: sidebar
        anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
        controller: page.controller
        onNewMeeting: state.newMeeting("")
    }

    Item {
        id: main
        anchors { left: sidebar.right; right: parent.right; top: parent.top; bottom: parent.bottom }

        CalendarToolbar {
            id: toolbar
            anchors { left: parent.left; right: parent.right; top: parent.top }
            controller: page.controller
            onPickMonth: state.pickMonth()
        }
        UnreadMeetingsList {
            id: unread
            anchors { left: parent.left; right: parent.right; top: toolbar.bottom }
            onOpenMeeting: meetingId => state.openUnread(unread.model, meetingId)
        }
        Loader {
            objectName: "calendarBody"
            anchors { left: parent.left; right: parent.right; top: unread.bottom; bottom: parent.bottom }
            active: page.controller !== null
            sourceComponent: page.controller && page.controller.view === CalendarBaseController.Month ? monthView : timeGrid
        }
        Component { id: monthView; CalendarMonthView { controller: page.controller } }
        Component { id: timeGrid; CalendarTimeGrid { controller: page.controller } }

        CalendarPeekCard {
            anchors { top: parent.top; right: parent.right; topMargin: 68; rightMargin: 16 }
            visible: page.controller !== null && page.controller.hasSelection
            entry: page.controller ? page.controller.selected : ({})
            onClose: page.controller.clearSelection()
            onOpen: state.openSelected()
            onJoin: state.join()
            onAnswer: rsvp => state.answer(rsvp)
        }
    }
}
