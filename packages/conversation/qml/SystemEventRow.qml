import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.ChatKit
import Tarvo.Conversation
// A system event in the message list: a centred grey line; a call adds its time of day below; a
// scheduled meeting is its invitation card, or, when the service named only the meeting, the line
// with a "see" link that loads the meeting and opens its event sheet.
Item {
    id: sys
    property var row: ChatKit.emptyRow
    property var chat
    // (rowId, meeting): keeps a meeting answered from its card.
    property var meetingChangedAction: null
    readonly property string shape: row && row.metadata && row.metadata.system_shape ? row.metadata.system_shape : "text"
    implicitWidth: drawn.item ? drawn.item.implicitWidth : 0
    implicitHeight: drawn.item ? drawn.item.implicitHeight : 0
    Loader {
        id: drawn
        width: sys.width
        sourceComponent: sys.shape === "invitation" ? invitationCard
                       : sys.shape === "scheduled" ? scheduledLine
                       : sys.shape === "call" ? callLine : plainLine
    }
    Component {
        id: plainLine
        Item {
            implicitWidth: plainMetrics.advanceWidth + 2
            implicitHeight: plain.implicitHeight
            width: parent ? parent.width : implicitWidth
            TextMetrics { id: plainMetrics; font: TextStyles.regular(Theme.fontCaption); text: sys.row ? sys.row.text : "" }
            Text {
                id: plain
                textFormat: Text.PlainText
                objectName: "systemText"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter; wrapMode: Text.Wrap
                text: sys.row ? sys.row.text : ""
                font: TextStyles.regular(Theme.fontCaption); color: Theme.textSecondary
            }
        }
    }
    Component {
        id: callLine
        Item {
            implicitWidth: callMetrics.advanceWidth + 2
            implicitHeight: callColumn.implicitHeight
            width: parent ? parent.width : implicitWidth
            TextMetrics { id: callMetrics; font: TextStyles.regular(Theme.fontCaption); text: sys.row ? sys.row.text : "" }
            Column {
                id: callColumn
                width: parent.width
                Text {
                    textFormat: Text.PlainText
                    objectName: "systemText"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter; wrapMode: Text.Wrap
                    text: sys.row ? sys.row.text : ""
                    font: TextStyles.regular(Theme.fontCaption); color: Theme.textSecondary
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "systemCallTime"
                    visible: text.length > 0
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: sys.row && sys.row.metadata.call_time ? sys.row.metadata.call_time : ""
                    font: TextStyles.regular(Theme.fontCaption); color: Theme.textTertiary
                }
            }
        }
    }
    Component {
        id: scheduledLine
        Item {
            implicitWidth: line.implicitWidth + 2
            implicitHeight: line.implicitHeight
            width: parent ? parent.width : implicitWidth
            ScheduledMeetingLink { id: link; meetingId: sys.row && sys.row.metadata.meeting_id ? sys.row.metadata.meeting_id : "" }
            // The service's line stays plain text; the link beside it is a text of its own, drawn
            // at half strength while its meeting loads.
            Item {
                id: line
                readonly property real gap: 4
                implicitWidth: said.implicitWidth + gap + seeText.implicitWidth
                implicitHeight: said.implicitHeight
                width: parent.width; height: said.height
                Text {
                    id: said
                    objectName: "systemText"
                    textFormat: Text.PlainText
                    x: Math.max(0, (line.width - width - line.gap - seeText.width) / 2)
                    width: Math.min(implicitWidth, Math.max(0, line.width - seeText.width - line.gap))
                    horizontalAlignment: Text.AlignHCenter; wrapMode: Text.Wrap
                    text: sys.row ? sys.row.text : ""
                    font: TextStyles.regular(Theme.fontCaption); color: Theme.textSecondary
                }
                Text {
                    id: seeText
                    objectName: "systemMeetingSeeText"
                    textFormat: Text.PlainText
                    // Beside the last line of the service's words.
                    x: said.x + said.width + line.gap
                    y: said.height - height
                    text: I18n.t("system_meeting_see") + I18n.refresh
                    font: TextStyles.bold(Theme.fontCaption); color: Theme.accent
                    opacity: link.loading ? 0.5 : 1
                    HoverHandler { cursorShape: Qt.PointingHandCursor }
                    TapHandler { onTapped: link.open() }
                    // The link as a button of its own for keyboards and assistive technology.
                    Item {
                        objectName: "systemMeetingSee"
                        anchors.fill: parent
                        Accessible.role: Accessible.Link
                        Accessible.name: seeText.text
                        Accessible.onPressAction: link.open()
                        function press() { link.open() }
                        readonly property bool loading: link.loading
                        readonly property string meetingId: link.meetingId
                    }
                }
            }
        }
    }
    Component {
        id: invitationCard
        Item {
            implicitWidth: 560
            implicitHeight: card.implicitHeight
            width: parent ? parent.width : implicitWidth
            MeetingInvitationCard {
                id: card
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(parent.width, 560)
                meeting: sys.row && sys.row.metadata.meeting !== undefined ? sys.row.metadata.meeting : null
                answeredAction: (m) => { if (sys.meetingChangedAction) sys.meetingChangedAction(sys.row.rowId, m) }
            }
        }
    }
}
