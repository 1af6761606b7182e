import QtQuick
import QtQuick.Layouts
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.CalendarKit

// The floating card of the selected entry: its colour, title, date line, source, guests and place,
// and the buttons to accept or decline, join or start, and open it.
Rectangle {
    id: card
    objectName: "calendarPeekCard"
    property var entry: ({})
    signal close()
    signal open()
    signal join()
    signal answer(int rsvp)
    width: 320
    height: column.implicitHeight + 32
    radius: 14
    color: Theme.surface
    border.width: 1; border.color: Theme.border
    Accessible.role: Accessible.Dialog
    Accessible.name: entry.title || ""

    SoftShadow { z: -1; target: card; offsetY: 4; blur: 16; strength: 0.12 }
    ColumnLayout {
        id: column
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 16 }
        spacing: 10
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Rectangle { Layout.alignment: Qt.AlignTop; Layout.topMargin: 4; width: 12; height: 12; radius: 3; color: card.entry.color || Theme.accent }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    textFormat: Text.PlainText
                    objectName: "peekTitle"
                    Layout.fillWidth: true
                    text: card.entry.title || ""
                    font: TextStyles.bold(Theme.fontSubtitle)
                    color: Theme.textPrimary
                    wrapMode: Text.Wrap
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "peekDate"
                    Layout.fillWidth: true
                    text: card.entry.day ? CalendarLook.dateLine(card.entry.day, card.entry.start, card.entry.end, !!card.entry.allDay,
                                                                I18n.t("calendar_all_day_lower")) + I18n.refresh : ""
                    font: TextStyles.regular(Theme.fontSmall)
                    color: Theme.textSecondary
                    wrapMode: Text.Wrap
                }
            }
            Item {
                Layout.alignment: Qt.AlignTop
                width: 28; height: 28
                Accessible.role: Accessible.Button
                Accessible.name: I18n.t("close") + I18n.refresh
                AppIcon { anchors.centerIn: parent; width: 16; height: 16; name: "closeX"; color: Theme.textSecondary }
                MouseArea { anchors.fill: parent; onClicked: card.close() }
            }
        }
        Text {
            textFormat: Text.PlainText
            text: I18n.t(card.entry.sourceLabelKey || "calendar_work") + I18n.refresh
            font: TextStyles.medium(Theme.fontSmall)
            color: Theme.textPrimary
        }
        Row {
            visible: card.entry.guestsCount > 0
            spacing: 6
            AppIcon { width: 16; height: 16; name: "people"; color: Theme.textSecondary }
            Text { textFormat: Text.PlainText; text: I18n.ta("calendar_guests", [card.entry.guestsCount]) + I18n.refresh; font: TextStyles.regular(Theme.fontSmall); color: Theme.textPrimary }
        }
        Row {
            visible: !!card.entry.location
            spacing: 6
            AppIcon { width: 16; height: 16; name: "place"; color: Theme.textSecondary }
            Text { textFormat: Text.PlainText; text: card.entry.location || ""; font: TextStyles.regular(Theme.fontSmall); color: Theme.textPrimary }
        }
        Flow {
            Layout.fillWidth: true
            spacing: 8
            CalendarButton { visible: !!card.entry.needsReply; filled: true; textKey: "calendar_accept"; onClicked: card.answer(0) }
            CalendarButton { visible: !!card.entry.needsReply; textKey: "calendar_decline"; onClicked: card.answer(2) }
            CalendarButton {
                visible: !!card.entry.canJoin
                filled: !card.entry.needsReply
                textKey: card.entry.isOrganizer ? "meeting_start" : "calendar_join"
                onClicked: card.join()
            }
            CalendarButton { objectName: "peekOpen"; textKey: "calendar_open"; onClicked: card.open() }
        }
    }
}
