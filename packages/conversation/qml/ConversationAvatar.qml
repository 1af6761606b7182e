import QtQuick
import Tarvo.UiKit
// The picture of a conversation row: a meeting's calendar circle, a group's rounded square (or its
// photo), a channel's megaphone square, an external contact's headset circle, a person's avatar,
// or an agent's picture; the presence dot sits over the bottom-right corner when the row has one.
Item {
    id: avatar
    objectName: "conversationAvatar"
    property var row: ({})
    property real size: 48
    readonly property string kind: row.kind || ""
    readonly property color tint: FormKit.colorForString(row.title || "")
    width: size; height: size

    Rectangle {
        objectName: "meetingAvatar"
        visible: avatar.kind === "group" && avatar.row.isMeeting === true
        anchors.fill: parent; radius: width / 2
        color: Qt.rgba(avatar.tint.r, avatar.tint.g, avatar.tint.b, 0.2)
        AppIcon { anchors.centerIn: parent; width: avatar.size / 2; height: width; name: "calendar"; color: avatar.tint }
    }
    Rectangle {
        objectName: avatar.kind === "channel" ? "channelAvatar" : "groupAvatar"
        visible: (avatar.kind === "group" && avatar.row.isMeeting !== true) || avatar.kind === "channel"
        anchors.fill: parent; radius: width * 0.3
        color: avatar.tint
        AppIcon {
            anchors.centerIn: parent; width: avatar.size / 2; height: width
            name: avatar.kind === "channel" ? "channelMegaphone" : "twoPeople"; color: Theme.textOnAccent
        }
        CustomNetworkImage {
            visible: avatar.kind === "group" && (avatar.row.imageUrl || "").length > 0
            anchors.fill: parent
            imageUrl: visible ? avatar.row.imageUrl : ""
        }
    }
    Rectangle {
        objectName: "externalAvatar"
        visible: avatar.kind === "external"
        anchors.fill: parent; radius: width / 2
        color: Theme.accentSoft
        AppIcon { anchors.centerIn: parent; width: avatar.size / 2; height: width; name: "chatActionCall"; color: Theme.accent }
    }
    UserAvatarWidget {
        visible: avatar.kind !== "group" && avatar.kind !== "channel" && avatar.kind !== "external"
        size: avatar.size; fontSize: avatar.size / 3
        name: avatar.row.title || ""
        photoUrl: avatar.row.imageUrl || ""
    }
    Rectangle {
        objectName: "presenceDot"
        visible: (avatar.row.presence || "").length > 0
        width: avatar.size / 4 + 4; height: width; radius: width / 2
        x: avatar.size - width + 1; y: avatar.size - height + 1
        color: Theme.surface
        Rectangle {
            anchors.centerIn: parent; width: parent.width - 4; height: width; radius: width / 2
            color: avatar.row.presence === "inCall" ? Theme.danger
                 : avatar.row.presence === "active" ? Theme.presenceOnline
                 : avatar.row.presence === "idle" ? Theme.presenceIdle : Theme.presenceOffline
        }
    }
}
