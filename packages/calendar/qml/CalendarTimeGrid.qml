import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.CalendarKit

// The week and day view: day headers, the all-day row and a scrolling 24-hour grid (52 per hour)
// whose timed entries stand side by side where they overlap; a red line marks the current time in
// today's column, moved every minute. A new grid opens with 07:00 at the top.
Item {
    id: grid
    objectName: "calendarTimeGrid"
    property CalendarBaseController controller
    readonly property real hour: 52
    readonly property real gutter: 56
    readonly property var dayKeys: controller ? (controller.revision, controller.view, controller.cursor, controller.visibleDayKeys()) : []
    readonly property real columnWidth: (width - gutter) / Math.max(1, dayKeys.length)
    property date now: new Date()
    readonly property string todayKey: controller ? (nowTick.tick, controller.today) : ""
    readonly property bool weekView: controller && controller.view === CalendarBaseController.Week

    Timer {
        id: nowTick
        property int tick: 0
        interval: 60000; repeat: true; running: true
        onTriggered: { grid.now = new Date(); tick++ }
    }

    // ---- Day headers ----
    Row {
        id: headers
        x: grid.gutter
        height: 48
        Repeater {
            model: grid.dayKeys
            delegate: Item {
                required property string modelData
                readonly property bool isToday: modelData === grid.todayKey
                width: grid.columnWidth; height: 48
                Accessible.role: Accessible.Button
                Accessible.name: grid.controller.formatDay(modelData, "EEE d")
                Rectangle { width: 1; height: parent.height; color: Theme.divider }
                Row {
                    anchors { verticalCenter: parent.verticalCenter; left: grid.weekView ? undefined : parent.left; leftMargin: 12; horizontalCenter: grid.weekView ? parent.horizontalCenter : undefined }
                    spacing: 8
                    Text {
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        text: grid.controller.formatDay(parent.parent.modelData, "EEE") + I18n.refresh
                        font: TextStyles.medium(Theme.fontSmall)
                        color: parent.parent.isToday ? Theme.accent : Theme.textSecondary
                    }
                    Rectangle {
                        width: Math.max(32, dayNumber.implicitWidth + 12); height: 32; radius: 16
                        color: parent.parent.isToday ? Theme.accent : Theme.transparent
                        Text {
                            id: dayNumber
                            textFormat: Text.PlainText
                            anchors.centerIn: parent
                            text: Number(parent.parent.parent.modelData.slice(8, 10))
                            font: TextStyles.bold(Theme.fontBody)
                            color: parent.parent.parent.isToday ? Theme.textOnAccent : Theme.textPrimary
                        }
                    }
                }
                MouseArea { anchors.fill: parent; onClicked: grid.controller.openDayKey(parent.modelData) }
            }
        }
    }
    Rectangle { anchors.top: headers.bottom; width: parent.width; height: 1; color: Theme.divider }

    // ---- The all-day row ----
    Item {
        id: allDay
        anchors { left: parent.left; right: parent.right; top: headers.bottom; topMargin: 1 }
        readonly property real tallest: {
            let most = 0
            for (const key of grid.dayKeys) most = Math.max(most, grid.controller.allDayOn(key).length)
            return most
        }
        height: Math.min(112, Math.max(34, tallest * 25 + 6))
        Text {
            width: grid.gutter - 8; height: parent.height
            horizontalAlignment: Text.AlignRight; verticalAlignment: Text.AlignVCenter
            text: I18n.t("calendar_all_day") + I18n.refresh
            font: TextStyles.regular(Theme.fontCaption)
            color: Theme.textSecondary
            wrapMode: Text.WordWrap
        }
        Flickable {
            x: grid.gutter; width: parent.width - grid.gutter; height: parent.height
            contentHeight: allDayRow.height
            clip: true
            Row {
                id: allDayRow
                Repeater {
                    model: grid.dayKeys
                    delegate: Column {
                        required property string modelData
                        width: grid.columnWidth
                        topPadding: 3
                        spacing: 3
                        Repeater {
                            model: VariantRowsModel { key: "id"; rows: grid.controller ? (grid.controller.revision, grid.controller.allDayOn(parent.modelData)) : [] }
                            delegate: CalendarChip {
                                id: allDayChip
                                required property var row
                                x: 3; width: grid.columnWidth - 6; height: 22
                                entry: allDayChip.row
                                onTapped: grid.controller.selectId(allDayChip.row.id)
                            }
                        }
                    }
                }
            }
        }
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.divider }
    }

    // ---- The hour grid ----
    Flickable {
        id: hours
        objectName: "calendarHours"
        anchors { left: parent.left; right: parent.right; top: allDay.bottom; bottom: parent.bottom }
        contentHeight: 24 * grid.hour
        contentY: 7 * grid.hour
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        Repeater {
            model: 23
            delegate: Text {
                textFormat: Text.PlainText
                required property int index
                x: 0; width: grid.gutter - 8
                y: (index + 1) * grid.hour - 7
                horizontalAlignment: Text.AlignRight
                text: String(index + 1).padStart(2, "0") + ":00"
                font: TextStyles.regular(Theme.fontCaption)
                color: Theme.textSecondary
            }
        }
        Row {
            x: grid.gutter
            Repeater {
                model: grid.dayKeys
                delegate: Rectangle {
                    id: column
                    required property string modelData
                    required property int index
                    objectName: "dayColumn_" + modelData
                    readonly property int weekday: new Date(modelData + "T12:00:00").getDay()
                    width: grid.columnWidth; height: 24 * grid.hour
                    color: weekday === 0 || weekday === 6 ? Theme.surfaceMuted : Theme.surface
                    Rectangle { width: 1; height: parent.height; color: Theme.divider }
                    Repeater {
                        model: 23
                        delegate: Rectangle { required property int index; y: (index + 1) * grid.hour; width: column.width; height: 1; color: Theme.dividerRow }
                    }
                    Repeater {
                        model: VariantRowsModel { key: "id"; rows: grid.controller ? (grid.controller.revision, grid.controller.timedLayout(column.modelData, column.width, grid.hour, 22, 2)) : [] }
                        delegate: CalendarTimedBlock {
                            id: timedBlock
                            required property var row
                            x: timedBlock.row.x; y: timedBlock.row.y; width: timedBlock.row.w; height: timedBlock.row.h
                            entry: timedBlock.row
                            onTapped: grid.controller.selectId(timedBlock.row.id)
                        }
                    }
                    Item {
                        objectName: "nowLine"
                        visible: column.modelData === grid.todayKey
                        y: (grid.now.getHours() * 60 + grid.now.getMinutes()) / 60 * grid.hour - 1
                        x: -5; width: column.width + 5; height: 10
                        Rectangle { width: 10; height: 10; radius: 5; color: Theme.danger; anchors.verticalCenter: parent.verticalCenter }
                        Rectangle { x: 5; width: parent.width - 5; height: 2; color: Theme.danger; anchors.verticalCenter: parent.verticalCenter }
                    }
                }
            }
        }
    }
}
