import QtQuick
import Tarvo.UiKit
import Tarvo.Localization

// One call: the avatar, the title (red for a missed call) over how it went, the date, and the
// button that opens the conversation. Pressing elsewhere calls again.
Item {
    id: row
    objectName: "callRow_" + (row.row ? row.row.id : "")
    property var row: ({})
    property bool first: false
    signal callPressed()
    signal messagesPressed()
    height: 64
    Accessible.role: Accessible.Button
    Accessible.name: row.row.title

    readonly property color outcomeColor: row.row.outcome === "live" ? Theme.callLive
                                         : row.row.outcome === "missed" ? Theme.callMissed
                                         : Theme.textSecondary
    readonly property string outcomeIcon: ({ live: "call", outgoing: "callOutgoing", noAnswer: "callOutgoing",
                                             incoming: "callIncoming", missed: "callMissed",
                                             declined: "callEnd" })[row.row.outcome] || "call"

    Rectangle { visible: !row.first; width: parent.width; height: 1; color: Theme.divider }

    MouseArea { anchors.fill: parent; onClicked: row.callPressed() }

    Item {
        id: avatar
        x: 12; anchors.verticalCenter: parent.verticalCenter
        width: 40; height: 40
        UserAvatarWidget {
            visible: row.row.avatar === "person"
            size: 40; fontSize: 16
            name: row.row.title || ""
            photoUrl: row.row.photo || ""
        }
        // Groups and channels: their conversation's square, the group's photo cut to it.
        ConversationAvatar {
            visible: row.row.avatar === "group" || row.row.avatar === "channel"
            size: 40
            row: ({ kind: row.row.avatar, title: row.row.title || "", imageUrl: row.row.photo || "" })
        }
    }
    Column {
        anchors { left: avatar.right; leftMargin: 12; right: date.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
        spacing: 2
        Text {
            textFormat: Text.PlainText
            objectName: "callTitle"
            width: parent.width
            text: row.row.title || ""
            font: TextStyles.medium(16)
            color: row.row.outcome === "missed" ? Theme.callMissed : Theme.textPrimary
            elide: Text.ElideRight; maximumLineCount: 1
        }
        Row {
            spacing: 4
            width: parent.width
            AppIcon { name: row.outcomeIcon; color: row.outcomeColor; width: 15; height: 15; anchors.verticalCenter: parent.verticalCenter }
            AppIcon {
                visible: row.row.video === true
                name: "videoCamera"; color: row.outcomeColor; width: 15; height: 15
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                textFormat: Text.PlainText
                objectName: "callOutcome"
                width: parent.width - 40
                text: I18n.t(row.row.textKey || "") + (row.row.durationPart || "") + I18n.refresh
                font: TextStyles.regular(13)
                color: row.outcomeColor
                elide: Text.ElideRight; maximumLineCount: 1
            }
        }
    }
    Text {
        id: date
        textFormat: Text.PlainText
        objectName: "callDate"
        anchors { right: messages.left; verticalCenter: parent.verticalCenter }
        text: row.row.date || ""
        font: TextStyles.regular(13)
        color: Theme.textSecondary
    }
    Item {
        id: messages
        objectName: "callMessagesButton"
        anchors.right: parent.right
        width: 48; height: parent.height
        Accessible.role: Accessible.Button
        Accessible.name: I18n.t("messages") + I18n.refresh
        AppIcon { anchors.centerIn: parent; name: "messageIcon"; color: Theme.textSecondary; width: 20; height: 20 }
        MouseArea { anchors.fill: parent; onClicked: row.messagesPressed() }
    }
}
