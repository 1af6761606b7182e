import QtQuick
import QtQuick.Layouts
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.CalendarKit

// One entry in the agenda under the phone month grid: its times, a bar of its colour, the title,
// the detail line and at most one badge (canceled, else waiting for the member's answer).
Rectangle {
    id: card
    property var entry: ({})
    signal tapped()
    radius: 14
    color: Theme.surface
    border.width: 1; border.color: Theme.dividerRow
    implicitHeight: row.implicitHeight + 24
    Accessible.role: Accessible.Button
    Accessible.name: entry.title || ""
    readonly property string detail: {
        const parts = [I18n.t(entry.sourceLabelKey || "calendar_work")]
        if (entry.location) parts.push(entry.location)
        if (entry.guestsCount > 0) parts.push(I18n.ta("calendar_guests", [entry.guestsCount]))
        return parts.join(" · ")
    }
    RowLayout {
        id: row
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 12 }
        spacing: 0
        Column {
            Layout.preferredWidth: 50
            Layout.alignment: Qt.AlignTop
            Text { textFormat: Text.PlainText; visible: !card.entry.allDay; text: card.entry.start || ""; font: TextStyles.bold(13); color: Theme.textPrimary }
            Text { textFormat: Text.PlainText; visible: !card.entry.allDay; text: card.entry.end || ""; font: TextStyles.regular(12); color: Theme.textSecondary }
            Text { visible: !!card.entry.allDay; width: 46; wrapMode: Text.Wrap; text: I18n.t("calendar_all_day") + I18n.refresh; font: TextStyles.regular(12); color: Theme.textSecondary }
        }
        Rectangle { Layout.fillHeight: true; Layout.rightMargin: 12; width: 4; radius: 2; color: card.entry.color || Theme.accent }
        Column {
            Layout.fillWidth: true
            spacing: 4
            Text {
                textFormat: Text.PlainText
                width: parent.width
                text: card.entry.title || ""
                wrapMode: Text.Wrap
                font: CalendarLook.struck(TextStyles.bold(15), !!card.entry.canceled)
                color: card.entry.canceled ? Theme.textTertiary : Theme.textPrimary
            }
            Text { textFormat: Text.PlainText; width: parent.width; text: card.detail + I18n.refresh; wrapMode: Text.Wrap; font: TextStyles.regular(13); color: Theme.textSecondary }
            Rectangle {
                visible: !!card.entry.canceled || !!card.entry.needsReply
                width: badge.implicitWidth + 12; height: 20; radius: 5
                color: card.entry.canceled ? (card.entry.soft || Theme.surfaceMuted) : Theme.toneRedSoft
                Text {
                    id: badge
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    text: I18n.t(card.entry.canceled ? "calendar_canceled" : "calendar_waiting_reply") + I18n.refresh
                    font: TextStyles.bold(11)
                    color: card.entry.canceled ? Theme.textSecondary : Theme.dangerText
                }
            }
        }
    }
    MouseArea { anchors.fill: parent; onClicked: card.tapped() }
}
