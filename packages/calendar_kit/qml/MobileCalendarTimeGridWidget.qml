import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.CalendarKit

// The phone day and week view: the week strip, the all-day band (only when there are all-day
// entries) and the hour grid (88 an hour in the week, 112 in the day); a tap on an empty hour
// offers that hour, a tap on a strip day moves there.
Item {
    id: grid
    objectName: "mobileTimeGrid"
    property CalendarBaseController controller
    property real bottomInset: 0
    signal open(string entryId)
    signal slotTapped(string start)
    readonly property bool isWeek: controller && controller.view === CalendarBaseController.Week
    readonly property real hour: isWeek ? 88 : 112
    readonly property real gutter: 40
    readonly property var weekKeys: controller ? (controller.cursor, controller.weekDayKeys()) : []
    readonly property var shownKeys: isWeek ? weekKeys : (controller ? [controller.cursor] : [])
    readonly property real columnWidth: (width - gutter) / Math.max(1, shownKeys.length)
    property date now: new Date()
    readonly property string todayKey: controller ? (clockTick.tick, controller.today) : ""
    readonly property var allDayLists: {
        const lists = []
        if (!controller) return lists
        controller.revision
        for (const key of shownKeys) lists.push(controller.allDayOn(key))
        return lists
    }
    readonly property bool hasAllDay: allDayLists.some(list => list.length > 0)

    Timer { id: clockTick; property int tick: 0; interval: 60000; repeat: true; running: true; onTriggered: { grid.now = new Date(); tick++ } }

    Row {
        id: strip
        x: grid.isWeek ? grid.gutter : 4
        width: parent.width - x
        height: grid.isWeek ? 60 : 68
        Repeater {
            model: grid.weekKeys
            delegate: Item {
                id: stripDay
                required property string modelData
                readonly property bool today: modelData === grid.todayKey
                readonly property bool focused: !grid.isWeek && grid.controller && modelData === grid.controller.cursor
                width: strip.width / 7; height: strip.height
                Accessible.role: Accessible.Button
                Accessible.name: modelData
                Column {
                    anchors.centerIn: parent
                    spacing: 2
                    Text {
                        textFormat: Text.PlainText
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: { const t = grid.controller.formatDay(stripDay.modelData, "EEE"); return (grid.isWeek ? t.slice(0, 2) : t) + I18n.refresh }
                        font: TextStyles.medium(Theme.fontCaption)
                        color: stripDay.today ? Theme.accent : Theme.textSecondary
                    }
                    Rectangle {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 32; height: 32; radius: 16
                        color: stripDay.today ? Theme.accent : (stripDay.focused ? Theme.accentTint : Theme.transparent)
                        border.width: stripDay.focused && !stripDay.today ? 1.5 : 0
                        border.color: Theme.accent
                        Text {
                            textFormat: Text.PlainText
                            anchors.centerIn: parent
                            text: Number(stripDay.modelData.slice(8, 10))
                            font: stripDay.today || stripDay.focused ? TextStyles.bold(Theme.fontBody) : TextStyles.medium(Theme.fontBody)
                            color: stripDay.today ? Theme.textOnAccent : (stripDay.focused ? Theme.accentStrong : Theme.textPrimary)
                        }
                    }
                    Row {
                        visible: !grid.isWeek
                        anchors.horizontalCenter: parent.horizontalCenter
                        spacing: 2
                        Repeater {
                            model: grid.isWeek || !grid.controller ? [] : (grid.controller.revision, grid.controller.dotColors(stripDay.modelData))
                            delegate: Rectangle { required property color modelData; width: 4; height: 4; radius: 2; color: modelData }
                        }
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: grid.isWeek ? grid.controller.openDayKey(stripDay.modelData) : grid.controller.moveToKey(stripDay.modelData)
                }
            }
        }
    }

    Item {
        id: allDay
        anchors { left: parent.left; right: parent.right; top: strip.bottom }
        visible: grid.hasAllDay
        height: visible ? Math.min(120, allDayRow.implicitHeight + 6) : 0
        Text {
            width: grid.gutter - 4; height: parent.height
            horizontalAlignment: Text.AlignRight; verticalAlignment: Text.AlignVCenter
            text: I18n.t("calendar_all_day") + I18n.refresh
            wrapMode: Text.WordWrap
            font: TextStyles.regular(Theme.fontCaption)
            color: Theme.textSecondary
        }
        Flickable {
            x: grid.gutter; width: parent.width - grid.gutter; height: parent.height
            contentHeight: allDayRow.implicitHeight
            clip: true
            Row {
                id: allDayRow
                Repeater {
                    model: grid.allDayLists
                    delegate: Column {
                        id: dayChips
                        required property var modelData
                        width: grid.columnWidth
                        topPadding: 3
                        spacing: 2
                        Repeater {
                            model: VariantRowsModel { key: "id"; rows: dayChips.modelData }
                            delegate: CalendarChip {
                                required property var row
                                x: grid.isWeek ? 1 : 4
                                width: grid.columnWidth - (grid.isWeek ? 2 : 8)
                                height: grid.isWeek ? 16 : 26
                                entry: row
                                onTapped: grid.open(row.id)
                            }
                        }
                    }
                }
            }
        }
    }

    Flickable {
        id: hours
        anchors { left: parent.left; right: parent.right; top: allDay.bottom; bottom: parent.bottom }
        contentHeight: 24 * grid.hour + grid.bottomInset + 16
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Component.onCompleted: contentY = Math.min(Math.max(new Date().getHours() - 1, 0), 7) * grid.hour
        Repeater {
            model: 23
            delegate: Text {
                textFormat: Text.PlainText
                required property int index
                width: grid.gutter - 6
                y: (index + 1) * grid.hour - 6
                horizontalAlignment: Text.AlignRight
                text: String(index + 1).padStart(2, "0") + ":00"
                font: TextStyles.regular(Theme.fontCaption)
                color: Theme.textSecondary
            }
        }
        Row {
            x: grid.gutter
            Repeater {
                model: grid.shownKeys
                delegate: Rectangle {
                    id: column
                    required property string modelData
                    readonly property int weekday: new Date(modelData + "T12:00:00").getDay()
                    objectName: "phoneDayColumn_" + modelData
                    width: grid.columnWidth; height: 24 * grid.hour
                    color: grid.isWeek && (weekday === 0 || weekday === 6) ? Theme.surfaceWeekend : Theme.surface
                    Rectangle { width: 1; height: parent.height; color: Theme.divider }
                    Repeater {
                        model: 23
                        delegate: Rectangle { required property int index; y: (index + 1) * grid.hour; width: column.width; height: 1; color: Theme.dividerRow }
                    }
                    Repeater {
                        model: 24
                        delegate: MouseArea {
                            required property int index
                            y: index * grid.hour; width: column.width; height: grid.hour
                            onClicked: grid.slotTapped(column.modelData + "T" + String(index).padStart(2, "0") + ":00:00")
                        }
                    }
                    Repeater {
                        model: VariantRowsModel { key: "id"; rows: grid.controller ? (grid.controller.revision, grid.controller.timedLayout(column.modelData, column.width, grid.hour, 18, 1)) : [] }
                        delegate: CalendarTimedBlock {
                            required property var row
                            objectName: "phoneBlock_" + row.id
                            x: row.x; y: row.y; width: row.w; height: row.h
                            entry: row
                            weekView: grid.isWeek
                            phone: true
                            compactBelow: 28
                            rangeFrom: grid.isWeek ? 100000 : 38
                            replyBadge: false
                            onTapped: grid.open(row.id)
                        }
                    }
                    Item {
                        visible: column.modelData === grid.todayKey
                        y: (grid.now.getHours() * 60 + grid.now.getMinutes()) / 60 * grid.hour - 1
                        x: -4; width: column.width + 4; height: 8
                        Rectangle { width: 8; height: 8; radius: 4; color: Theme.danger; anchors.verticalCenter: parent.verticalCenter }
                        Rectangle { x: 4; width: parent.width - 4; height: 2; color: Theme.danger; anchors.verticalCenter: parent.verticalCenter }
                    }
                }
            }
        }
    }
}
