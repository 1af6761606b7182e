import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.CalendarKit

// The desktop calendar's left column: the title with the new-meeting button, the mini month and
// the switches of the sources that come from other apps.
Rectangle {
    id: sidebar
    property CalendarBaseController controller
    signal newMeeting()
    width: 248
    color: Theme.surface

    Rectangle { anchors { right: parent.right; top: parent.top; bottom: parent.bottom } width: 1; color: Theme.divider }

    Item {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 56
        Text {
            anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
            text: I18n.t("calendar") + I18n.refresh
            font: TextStyles.bold(Theme.fontTitle)
            color: Theme.textPrimary
        }
        Rectangle {
            objectName: "calendarNewMeeting"
            anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
            width: 36; height: 36; radius: 10
            color: plusArea.containsMouse ? Theme.surfaceChip : Theme.surface
            border.width: 1; border.color: Theme.border
            Accessible.role: Accessible.Button
            Accessible.name: I18n.t("calendar_new") + I18n.refresh
            Accessible.onPressAction: sidebar.newMeeting()
            AppIcon { anchors.centerIn: parent; width: 20; height: 20; name: "headerPlus"; color: Theme.textPrimary }
            MouseArea {
                id: plusArea
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: sidebar.newMeeting()
                ToolTip.visible: containsMouse
                ToolTip.text: I18n.t("calendar_new") + I18n.refresh
            }
        }
        Rectangle { anchors { left: parent.left; right: parent.right; bottom: parent.bottom } height: 1; color: Theme.divider }
    }

    Flickable {
        anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: parent.bottom; rightMargin: 1 }
        contentHeight: column.implicitHeight + 24
        clip: true
        ColumnLayout {
            id: column
            x: 12; y: 12
            width: parent.width - 24
            spacing: 8

            // ---- The mini month ----
            RowLayout {
                Layout.fillWidth: true
                Item {
                    width: 28; height: 28
                    Accessible.role: Accessible.Button
                    Accessible.name: I18n.t("previous") + I18n.refresh
                    AppIcon { anchors.centerIn: parent; width: 16; height: 16; name: "chevronLeftThin"; color: Theme.textPrimary }
                    MouseArea { anchors.fill: parent; onClicked: sidebar.controller.stepMini(-1) }
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "miniMonthTitle"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: sidebar.controller ? sidebar.controller.formatDay(sidebar.controller.miniMonth, "LLLL y") + I18n.refresh : ""
                    font: TextStyles.bold(Theme.fontBody)
                    color: Theme.textPrimary
                }
                Item {
                    width: 28; height: 28
                    Accessible.role: Accessible.Button
                    Accessible.name: I18n.t("next") + I18n.refresh
                    AppIcon { anchors.centerIn: parent; width: 16; height: 16; name: "chevronRightThin"; color: Theme.textPrimary }
                    MouseArea { anchors.fill: parent; onClicked: sidebar.controller.stepMini(1) }
                }
            }
            Grid {
                id: mini
                Layout.fillWidth: true
                columns: 7
                readonly property real cell: width / 7
                readonly property var days: sidebar.controller
                    ? (sidebar.controller.revision, sidebar.controller.cursor, sidebar.controller.view, sidebar.controller.miniMonth, sidebar.controller.miniMonthDays())
                    : []
                Repeater {
                    model: mini.days.slice(0, 7)
                    delegate: Text {
                        textFormat: Text.PlainText
                        required property var modelData
                        width: mini.cell; height: 24
                        horizontalAlignment: Text.AlignHCenter
                        text: sidebar.controller.formatDay(modelData.key, "EE").slice(0, 2)
                        font: TextStyles.medium(Theme.fontCaption)
                        color: Theme.textSecondary
                    }
                }
                Repeater {
                    model: mini.days
                    delegate: Item {
                        id: miniDay
                        required property var modelData
                        readonly property var d: modelData
                        width: mini.cell; height: 32
                        Accessible.role: Accessible.Button
                        Accessible.name: d.key
                        Rectangle {
                            anchors.centerIn: parent
                            width: 28; height: 28; radius: 14
                            color: miniDay.d.today ? Theme.accent
                                 : miniDay.d.cursor ? Theme.accentTint
                                 : (sidebar.controller.view === CalendarBaseController.Week && miniDay.d.inCursorWeek) ? Theme.accentWash
                                 : Theme.transparent
                            Text {
                                textFormat: Text.PlainText
                                anchors.centerIn: parent
                                text: miniDay.d.day
                                font: miniDay.d.today || miniDay.d.cursor ? TextStyles.bold(Theme.fontSmall) : TextStyles.regular(Theme.fontSmall)
                                color: miniDay.d.today ? Theme.textOnAccent
                                     : miniDay.d.cursor ? Theme.accentDeep
                                     : miniDay.d.inMonth ? Theme.textPrimary : Theme.textDisabled
                            }
                        }
                        Rectangle {
                            visible: miniDay.d.hasEntries && !miniDay.d.today
                            anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 1 }
                            width: 4; height: 4; radius: 2
                            color: Theme.accent
                        }
                        MouseArea { anchors.fill: parent; onClicked: sidebar.controller.moveToKey(miniDay.d.key) }
                    }
                }
            }

            // ---- Sources from other apps ----
            Text {
                textFormat: Text.PlainText
                Layout.topMargin: 12
                text: (I18n.t("calendar_from_apps") + I18n.refresh).toUpperCase()
                font: TextStyles.bold(Theme.fontCaption)
                color: Theme.textSecondary
            }
            Repeater {
                model: [{ source: 3, key: "calendar_crm_meetings", shared: false }, { source: 4, key: "calendar_team", shared: true }]
                delegate: Item {
                    id: sourceRow
                    required property var modelData
                    readonly property bool shown: sidebar.controller && (sidebar.controller.revision, sidebar.controller.isSourceShown(modelData.source))
                    readonly property color strong: sidebar.controller ? sidebar.controller.sourceColor(modelData.source) : Theme.accent
                    Layout.fillWidth: true
                    height: 34
                    Accessible.role: Accessible.CheckBox
                    Accessible.name: I18n.t(modelData.key) + I18n.refresh
                    Accessible.checked: shown
                    Row {
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 10
                        Rectangle {
                            width: 16; height: 16; radius: 4
                            border.width: 2; border.color: sourceRow.strong
                            color: sourceRow.shown ? sourceRow.strong : Theme.transparent
                            AppIcon { anchors.centerIn: parent; width: 12; height: 12; visible: sourceRow.shown; name: "simpleCheckMark"; color: Theme.textOnAccent }
                        }
                        Text { textFormat: Text.PlainText; text: I18n.t(sourceRow.modelData.key) + I18n.refresh; font: TextStyles.medium(Theme.fontBody); color: Theme.textPrimary }
                    }
                    Text {
                        visible: sourceRow.modelData.shared
                        anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                        text: I18n.t("calendar_shared") + I18n.refresh
                        font: TextStyles.regular(Theme.fontSmall)
                        color: Theme.textSecondary
                    }
                    MouseArea { anchors.fill: parent; onClicked: sidebar.controller.toggleSourceIndex(sourceRow.modelData.source) }
                }
            }
        }
    }
}
