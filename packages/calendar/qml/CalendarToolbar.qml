import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.CalendarKit
import Tarvo.Calendar

// The desktop calendar's toolbar: today, the month (opening the month picker), the month arrows
// and the view switch.
Rectangle {
    id: bar
    property CalendarBaseController controller
    signal pickMonth()
    height: 56
    color: Theme.surface
    readonly property string monthTitle: controller ? controller.formatDay(controller.cursor, "LLLL y") : ""
    function capitalized(t) { return t.length > 0 ? t.charAt(0).toUpperCase() + t.slice(1) : t }
    // The first day ("yyyy-MM-dd") of the month `step` months from the cursor's.
    function monthAway(step) {
        const c = controller.cursor
        const index = Number(c.slice(0, 4)) * 12 + Number(c.slice(5, 7)) - 1 + step
        return String(Math.floor(index / 12)).padStart(4, "0") + "-" + String(index % 12 + 1).padStart(2, "0") + "-01"
    }

    RowLayout {
        anchors { fill: parent; leftMargin: 16; rightMargin: 16 }
        spacing: 8
        CalendarButton {
            objectName: "calendarToday"
            textKey: "today"
            onClicked: bar.controller.goTodayDay()
        }
        Item {
            objectName: "calendarMonthButton"
            Layout.preferredWidth: monthRow.implicitWidth + 12
            Layout.maximumWidth: 260
            height: 36
            Accessible.role: Accessible.Button
            Accessible.name: monthText.text
            Row {
                id: monthRow
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                Text {
                    id: monthText
                    textFormat: Text.PlainText
                    // A long month name ends in an ellipsis rather than pushing the arrows away.
                    width: Math.min(implicitWidth, 260 - 12 - 18)
                    text: bar.capitalized(bar.monthTitle) + I18n.refresh
                    font: TextStyles.bold(Theme.fontSubtitle)
                    color: Theme.textPrimary
                    elide: Text.ElideRight
                }
                AppIcon { anchors.verticalCenter: parent.verticalCenter; width: 14; height: 14; name: "chevronDown"; color: Theme.textSecondary }
            }
            MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: bar.pickMonth() }
        }
        Repeater {
            model: [{ icon: "chevronUp", step: -1, key: "previous" }, { icon: "chevronDown", step: 1, key: "next" }]
            delegate: Rectangle {
                required property var modelData
                width: 34; height: 34; radius: 17
                color: arrowArea.containsMouse ? Theme.surfaceChip : Theme.transparent
                Accessible.role: Accessible.Button
                Accessible.name: I18n.t(modelData.key) + I18n.refresh
                AppIcon { anchors.centerIn: parent; width: 18; height: 18; name: parent.modelData.icon; color: Theme.textPrimary }
                MouseArea {
                    id: arrowArea
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: bar.controller.step(parent.modelData.step)
                    ToolTip.visible: containsMouse
                    ToolTip.delay: 500
                    ToolTip.text: bar.controller ? bar.capitalized(bar.controller.formatDay(bar.monthAway(parent.modelData.step), "LLLL y")) : ""
                }
            }
        }
        Item { Layout.fillWidth: true }
        Rectangle {
            objectName: "calendarViewSwitch"
            height: 34; radius: 10
            width: switchRow.implicitWidth + 6
            color: Theme.surfaceMuted
            Row {
                id: switchRow
                anchors.centerIn: parent
                spacing: 2
                Repeater {
                    model: ["calendar_month", "calendar_week", "calendar_day"]
                    delegate: Rectangle {
                        required property string modelData
                        required property int index
                        readonly property bool current: bar.controller && bar.controller.view === index
                        width: segLabel.implicitWidth + 24; height: 28; radius: 8
                        // The raised segment fades in as white over the track: from a clear white,
                        // not a clear black, so the fade never darkens on its way.
                        color: current ? Theme.surface : Qt.rgba(Theme.surface.r, Theme.surface.g, Theme.surface.b, 0)
                        Behavior on color { ColorAnimation { duration: ReducedMotion.reduced ? 0 : 150 } }
                        // A faint shadow under the raised segment.
                        SoftShadow {
                            z: -1; target: parent; offsetY: 1; blur: 3; strength: 0.08
                            opacity: parent.current ? 1 : 0
                            Behavior on opacity { NumberAnimation { duration: ReducedMotion.reduced ? 0 : 150 } }
                        }
                        Accessible.role: Accessible.PageTab
                        Accessible.name: I18n.t(modelData) + I18n.refresh
                        Accessible.selected: current
                        Text {
                            id: segLabel
                            textFormat: Text.PlainText
                            anchors.centerIn: parent
                            text: I18n.t(parent.modelData) + I18n.refresh
                            font: parent.current ? TextStyles.bold(Theme.fontSmall) : TextStyles.medium(Theme.fontSmall)
                            color: parent.current ? Theme.textPrimary : Theme.textSecondary
                        }
                        MouseArea { anchors.fill: parent; onClicked: bar.controller.setViewIndex(parent.index) }
                    }
                }
            }
        }
    }
    Rectangle { anchors { left: parent.left; right: parent.right; bottom: parent.bottom } height: 1; color: Theme.divider }
}
