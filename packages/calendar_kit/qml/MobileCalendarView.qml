import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.CalendarKit

// The phone calendar: the month, week and day tabs over the month grid with its agenda, or the
// time grid.
Item {
    id: view
    property CalendarBaseController controller
    property real bottomInset: 0
    signal open(string entryId)
    signal slotTapped(string start)

    Row {
        id: tabs
        x: 16
        height: 40
        spacing: 24
        Repeater {
            model: ["calendar_month", "calendar_week", "calendar_day"]
            delegate: Item {
                required property string modelData
                required property int index
                readonly property bool current: view.controller && view.controller.view === index
                width: tabLabel.implicitWidth; height: 40
                Accessible.role: Accessible.PageTab
                Accessible.name: tabLabel.text
                Accessible.selected: current
                Text {
                    id: tabLabel
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    text: I18n.t(parent.modelData) + I18n.refresh
                    font: parent.current ? TextStyles.bold(Theme.fontBody) : TextStyles.medium(Theme.fontBody)
                    color: parent.current ? Theme.textPrimary : Theme.textSecondary
                }
                Rectangle { visible: parent.current; anchors.bottom: parent.bottom; width: parent.width; height: 3; color: Theme.accent }
                MouseArea { anchors.fill: parent; onClicked: view.controller.setViewIndex(parent.index) }
            }
        }
    }
    Loader {
        anchors { left: parent.left; right: parent.right; top: tabs.bottom; bottom: parent.bottom }
        sourceComponent: view.controller && view.controller.view === CalendarBaseController.Month ? month : time
    }
    Component {
        id: month
        MobileCalendarMonthWidget { controller: view.controller; bottomInset: view.bottomInset; onOpen: id => view.open(id) }
    }
    Component {
        id: time
        MobileCalendarTimeGridWidget {
            controller: view.controller; bottomInset: view.bottomInset
            onOpen: id => view.open(id)
            onSlotTapped: start => view.slotTapped(start)
        }
    }
}
