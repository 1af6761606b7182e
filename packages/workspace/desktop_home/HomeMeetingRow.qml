import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Account
import Tarvo.Workspace

// A meeting of today: the time in a fixed column, the title (two lines at most), the brief, and
// the join button when the meeting can be joined. A done meeting is greyed.
HomeRow {
    id: meetingRow
    required property var meeting
    readonly property bool done: meeting.isDone
    Item {
        width: parent.width
        height: Math.max(texts.height, join.visible ? join.height : 0)
        Text {
            id: time
            textFormat: Text.PlainText
            objectName: "meetingTime"
            width: 48
            text: meetingRow.meeting.time
            font: HomeFonts.mono(Theme.fontSmall, Font.Medium)
            color: meetingRow.done ? Theme.textFaint : Theme.textSecondary
        }
        Column {
            id: texts
            anchors { left: time.right; leftMargin: Theme.spacingS; right: join.visible ? join.left : parent.right; rightMargin: Theme.spacingS }
            spacing: 3
            Text {
                textFormat: Text.PlainText
                width: parent.width
                text: I18n.t(meetingRow.meeting.titleKey) + I18n.refresh
                font: TextStyles.medium(Theme.fontBody)
                color: meetingRow.done ? Theme.textFaint : Theme.textPrimary
                wrapMode: Text.Wrap; maximumLineCount: 2; elide: Text.ElideRight
            }
            Text {
                textFormat: Text.PlainText
                visible: meetingRow.meeting.briefKey.length > 0
                width: parent.width
                text: visible ? I18n.t(meetingRow.meeting.briefKey) + I18n.refresh : ""
                font: TextStyles.regular(Theme.fontSmall)
                color: meetingRow.done ? Theme.textFaint : Theme.textSubtle
                wrapMode: Text.Wrap
            }
        }
        // The join button of the sample meetings leads nowhere yet.
        BouncingWidget {
            id: join
            objectName: "joinButton"
            visible: meetingRow.meeting.canJoin
            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
            width: joinBox.width; height: joinBox.height
            Rectangle {
                id: joinBox
                width: joinRow.width + 20; height: 30; radius: 15
                color: Theme.accent
                Row {
                    id: joinRow
                    anchors.centerIn: parent
                    spacing: 6
                    AppIcon { anchors.verticalCenter: parent.verticalCenter; width: 15; height: 15; name: "videoCamera"; color: Theme.textOnAccent }
                    Text { anchors.verticalCenter: parent.verticalCenter; text: I18n.t("join_call") + I18n.refresh; font: TextStyles.bold(Theme.fontSmall); color: Theme.textOnAccent }
                }
            }
        }
    }
}
