import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Calendar

// The card of meetings whose chats hold unread messages; nothing while there are none. At most
// three rows show, the rest scroll.
Item {
    id: list
    objectName: "unreadMeetings"
    readonly property alias model: unread
    signal openMeeting(string meetingId)
    height: unread.count === 0 ? 0 : Math.min(unread.count, 3) * 60 + 36 + 24
    clip: true
    Behavior on height { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }

    UnreadMeetingsModel { id: unread }

    Rectangle {
        visible: unread.count > 0
        anchors { fill: parent; leftMargin: 16; rightMargin: 16; topMargin: 12; bottomMargin: 12 }
        radius: 12
        color: Theme.surface
        border.width: 1; border.color: Theme.border
        Text {
            id: caption
            x: 14; y: 10
            text: I18n.t("unread_meetings") + I18n.refresh
            font: TextStyles.bold(Theme.fontSmall)
            color: Theme.textSecondary
        }
        ListView {
            anchors { left: parent.left; right: parent.right; top: caption.bottom; bottom: parent.bottom; topMargin: 4 }
            clip: true
            model: VariantRowsModel { key: "id"; rows: unread.rows }
            delegate: Item {
                id: meetingRow
                required property var row
                required property int index
                width: ListView.view.width; height: 60
                Accessible.role: Accessible.ListItem
                Accessible.name: row.title
                Rectangle { visible: meetingRow.index > 0; width: parent.width; height: 1; color: Theme.divider }
                Rectangle {
                    id: square
                    x: 14; anchors.verticalCenter: parent.verticalCenter
                    width: 36; height: 36; radius: 10
                    color: Theme.accentTint
                    AppIcon { anchors.centerIn: parent; width: 18; height: 18; name: "videoCamera"; color: Theme.accentDeep }
                }
                Column {
                    anchors { left: square.right; leftMargin: 10; right: badge.left; rightMargin: 10; verticalCenter: parent.verticalCenter }
                    Text { textFormat: Text.PlainText; width: parent.width; text: meetingRow.row.title; elide: Text.ElideRight; font: TextStyles.bold(Theme.fontBody); color: Theme.textPrimary }
                    Text {
                        textFormat: Text.PlainText
                        text: (meetingRow.row.dayKey ? I18n.t(meetingRow.row.dayKey) : meetingRow.row.dayText) + " · " + meetingRow.row.time + I18n.refresh
                        font: TextStyles.regular(Theme.fontSmall)
                        color: Theme.textSecondary
                    }
                }
                Rectangle {
                    id: badge
                    anchors { right: parent.right; rightMargin: 14; verticalCenter: parent.verticalCenter }
                    readonly property bool dot: meetingRow.row.badge === ""
                    width: dot ? 8 : Math.max(20, badgeText.implicitWidth + 10); height: dot ? 8 : 20; radius: height / 2
                    color: Theme.danger
                    Text { id: badgeText; textFormat: Text.PlainText; anchors.centerIn: parent; visible: !badge.dot; text: meetingRow.row.badge; font: TextStyles.bold(Theme.fontCaption); color: Theme.textOnAccent }
                }
                MouseArea { anchors.fill: parent; onClicked: list.openMeeting(meetingRow.row.id) }
            }
        }
    }
}
