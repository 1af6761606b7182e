import QtQuick
import QtQuick.Layouts
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.CalendarKit

// Six Monday-first weeks around the focused month; each day shows as many chips as fit and a
// "more" link to its day when some are left out.
Item {
    id: view
    objectName: "calendarMonthView"
    property CalendarBaseController controller
    readonly property var days: controller ? (controller.revision, controller.cursor, controller.monthGridDays()) : []

    Row {
        id: header
        width: parent.width
        height: 32
        Repeater {
            model: view.days.slice(0, 7)
            delegate: Text {
                textFormat: Text.PlainText
                required property var modelData
                width: view.width / 7; height: 32
                horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
                text: view.controller.formatDay(modelData.key, "EEE") + I18n.refresh
                font: TextStyles.medium(Theme.fontSmall)
                color: Theme.textSecondary
            }
        }
    }
    Rectangle { anchors.top: header.bottom; width: parent.width; height: 1; color: Theme.divider }

    Grid {
        id: grid
        anchors { left: parent.left; right: parent.right; top: header.bottom; topMargin: 1; bottom: parent.bottom }
        columns: 7
        readonly property real cellWidth: width / 7
        readonly property real cellHeight: height / 6
        Repeater {
            model: view.days
            delegate: Rectangle {
                id: dayCell
                objectName: "monthDay-" + d.key
                required property var modelData
                readonly property var d: modelData
                readonly property var entries: view.controller ? (view.controller.revision, view.controller.entriesOnDay(d.key)) : []
                // floor((H - 30) / 22) chips fit; with more entries one row gives way to the link.
                readonly property int capacity: Math.max(0, Math.min(99, Math.floor((height - 8 - 30) / 22)))
                readonly property int shownCount: entries.length > capacity ? Math.max(0, capacity - 1) : entries.length
                width: grid.cellWidth; height: grid.cellHeight
                color: d.inMonth ? Theme.surface : Theme.surfaceMuted
                Rectangle { anchors { right: parent.right; top: parent.top; bottom: parent.bottom } width: 1; color: Theme.divider }
                Rectangle { anchors { left: parent.left; right: parent.right; bottom: parent.bottom } height: 1; color: Theme.divider }
                Column {
                    anchors { fill: parent; margins: 4 }
                    spacing: 2
                    Item {
                        width: parent.width; height: 30
                        Rectangle {
                            id: pill
                            x: 2; anchors.verticalCenter: parent.verticalCenter
                            height: 26; radius: 13
                            width: Math.max(24, dayLabel.implicitWidth + 12)
                            color: dayCell.d.today ? Theme.accent : Theme.transparent
                            Accessible.role: Accessible.Button
                            Accessible.name: dayLabel.text
                            Text {
                                id: dayLabel
                                textFormat: Text.PlainText
                                anchors.centerIn: parent
                                text: dayCell.d.first ? view.controller.formatDay(dayCell.d.key, "d MMM") + I18n.refresh : dayCell.d.day
                                font: TextStyles.medium(Theme.fontSmall)
                                color: dayCell.d.today ? Theme.textOnAccent : (dayCell.d.inMonth ? Theme.textPrimary : Theme.textDisabled)
                            }
                            MouseArea { anchors.fill: parent; onClicked: view.controller.openDayKey(dayCell.d.key) }
                        }
                    }
                    Repeater {
                        model: VariantRowsModel { key: "id"; rows: dayCell.entries.slice(0, dayCell.shownCount) }
                        delegate: CalendarChip {
                            id: monthChip
                            required property var row
                            objectName: "monthChip"
                            width: parent.width
                            height: 20
                            entry: monthChip.row
                            showTime: true
                            onTapped: view.controller.selectId(monthChip.row.id)
                        }
                    }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "calendarMore"
                        visible: dayCell.entries.length > dayCell.shownCount
                        text: I18n.ta("calendar_more", [dayCell.entries.length - dayCell.shownCount]) + I18n.refresh
                        font: TextStyles.medium(Theme.fontCaption)
                        color: Theme.accentDeep
                        Accessible.role: Accessible.Link
                        Accessible.name: text
                        MouseArea { anchors.fill: parent; onClicked: view.controller.openDayKey(dayCell.d.key) }
                    }
                }
            }
        }
    }
}
