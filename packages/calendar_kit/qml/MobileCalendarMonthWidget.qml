import QtQuick
import QtQuick.Layouts
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.CalendarKit

// The phone month grid (five or six weeks, at most three dots a day) and the focused day's agenda.
Flickable {
    id: view
    objectName: "mobileMonth"
    property CalendarBaseController controller
    property real bottomInset: 0
    signal open(string entryId)
    contentHeight: column.implicitHeight + bottomInset + 24
    boundsBehavior: Flickable.DragOverBounds
    clip: true
    readonly property var days: controller ? (controller.revision, controller.cursor, controller.monthGridDays().slice(0, controller.phoneWeeks() * 7)) : []
    readonly property var agenda: controller ? (controller.revision, controller.entriesOnDay(controller.cursor)) : []

    Column {
        id: column
        width: view.width
        Row {
            Repeater {
                model: view.days.slice(0, 7)
                delegate: Text {
                    textFormat: Text.PlainText
                    required property var modelData
                    width: view.width / 7; height: 28
                    horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
                    text: view.controller.formatDay(modelData.key, "EEEEE") + I18n.refresh
                    font: TextStyles.medium(Theme.fontSmall)
                    color: Theme.textSecondary
                }
            }
        }
        Grid {
            columns: 7
            Repeater {
                model: view.days
                delegate: Item {
                    id: cell
                    required property var modelData
                    readonly property var d: modelData
                    readonly property var dots: view.controller ? (view.controller.revision, view.controller.dotColors(d.key)) : []
                    width: view.width / 7; height: 46
                    Accessible.role: Accessible.Button
                    Accessible.name: d.key
                    Rectangle {
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: 3; width: 30; height: 30; radius: 15
                        color: cell.d.today ? Theme.accent : (cell.d.cursor ? Theme.accentTint : Theme.transparent)
                        border.width: !cell.d.today && cell.d.cursor ? 1.5 : 0
                        border.color: Theme.accent
                        Text {
                            textFormat: Text.PlainText
                            anchors.centerIn: parent
                            text: cell.d.day
                            font: cell.d.today || cell.d.cursor ? TextStyles.bold(Theme.fontBody) : TextStyles.medium(Theme.fontBody)
                            color: cell.d.today ? Theme.textOnAccent : cell.d.cursor ? Theme.accentStrong
                                 : cell.d.inMonth ? Theme.textPrimary : Theme.textDisabled
                        }
                    }
                    Row {
                        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 4 }
                        spacing: 3
                        Repeater {
                            model: cell.dots
                            delegate: Rectangle { required property color modelData; width: 5; height: 5; radius: 2.5; color: modelData }
                        }
                    }
                    MouseArea { anchors.fill: parent; onClicked: view.controller.moveToKey(cell.d.key) }
                }
            }
        }
        Rectangle { width: view.width; height: 1; color: Theme.divider }
        Text {
            textFormat: Text.PlainText
            objectName: "agendaHeading"
            x: 16; topPadding: 16; bottomPadding: 10
            text: view.controller
                  ? ((view.controller.cursor === view.controller.today ? I18n.t("today") + " · " : "")
                     + view.controller.formatDay(view.controller.cursor, "EEEE, d MMMM")).toUpperCase() + I18n.refresh
                  : ""
            font: TextStyles.bold(Theme.fontSmall)
            color: Theme.textSecondary
        }
        Text {
            visible: view.agenda.length === 0
            width: view.width
            horizontalAlignment: Text.AlignHCenter
            topPadding: 16
            text: I18n.t("calendar_nothing_planned") + I18n.refresh
            font: TextStyles.regular(Theme.fontBody)
            color: Theme.textSecondary
        }
        Column {
            x: 16; width: view.width - 32
            spacing: 8
            // Keyed by entry: the cards keep their items while the day's entries change.
            Repeater {
                model: VariantRowsModel { key: "id"; rows: view.agenda }
                delegate: MobileAgendaCard {
                    required property var row
                    objectName: "agendaCard_" + row.id
                    width: parent.width
                    entry: row
                    onTapped: view.open(row.id)
                }
            }
        }
    }
}
