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
            implicitWidth: lineMetrics.advanceWidth + 2
            implicitHeight: line.implicitHeight
            width: parent ? parent.width : implicitWidth
            TextMetrics { id: lineMetrics; font: TextStyles.regular(Theme.fontCaption); text: (sys.row ? sys.row.text : "") + "  " + line.linkText }
            ScheduledMeetingLink { id: link; meetingId: sys.row && sys.row.metadata.meeting_id ? sys.row.metadata.meeting_id : "" }
            Text {
                id: line
                objectName: "systemText"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter; wrapMode: Text.Wrap
                textFormat: Text.StyledText
                readonly property string linkText: I18n.t("system_meeting_see") + I18n.refresh
                // The link is drawn at half strength while its meeting loads.
                text: RichText.escaped(sys.row ? sys.row.text : "") + " <a href=\"see\"><b><font color=\""
                      + (link.loading ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.5) : Theme.accent)
                      + "\">" + RichText.escaped(linkText) + "</font></b></a>"
                linkColor: Theme.accent
                font: TextStyles.regular(Theme.fontCaption); color: Theme.textSecondary
                onLinkActivated: link.open()
                HoverHandler { cursorShape: line.hoveredLink.length > 0 ? Qt.PointingHandCursor : Qt.ArrowCursor }
            }
            // The link as a button of its own for keyboards and assistive technology.
            Item {
                objectName: "systemMeetingSee"
                anchors.fill: line
                Accessible.role: Accessible.Link
                Accessible.name: line.linkText
                Accessible.onPressAction: link.open()
                function press() { link.open() }
                readonly property bool loading: link.loading
                readonly property string meetingId: link.meetingId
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
