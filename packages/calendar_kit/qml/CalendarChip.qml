import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.CalendarKit

// One entry on one line: filled with its colour, or white with pale stripes, a thin outline and
// text in the source's colour while it waits for the member's answer; struck through when
// canceled. `entry` is the calendar's map of the entry.
Rectangle {
    id: chip
    property var entry: ({})
    property bool showTime: false
    signal tapped()
    implicitHeight: 20
    radius: 5
    clip: true
    color: entry.needsReply ? entry.soft : entry.color
    readonly property color textColor: entry.needsReply ? entry.color : entry.onColor
    Accessible.role: Accessible.Button
    Accessible.name: entry.title || ""

    CalendarStripesPainter { anchors.fill: parent; visible: !!chip.entry.needsReply; color: chip.entry.soft || Theme.transparent }
    Row {
        anchors { fill: parent; leftMargin: 6; rightMargin: 6 }
        spacing: 5
        Text {
            textFormat: Text.PlainText
            visible: chip.showTime && !chip.entry.allDay
            anchors.verticalCenter: parent.verticalCenter
            text: chip.entry.start || ""
            font: CalendarLook.struck(TextStyles.regular(11), !!chip.entry.canceled)
            color: chip.textColor
            opacity: 0.85
        }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - x
            elide: Text.ElideRight
            text: chip.entry.title || ""
            font: CalendarLook.struck(TextStyles.medium(12), !!chip.entry.canceled)
            color: chip.textColor
        }
    }
    CalendarRingPainter { anchors.fill: parent; visible: !!chip.entry.needsReply; color: chip.entry.color || Theme.transparent }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: chip.tapped()
        ToolTip.visible: containsMouse
        ToolTip.delay: 600
        ToolTip.text: chip.entry.title || ""
    }
}
