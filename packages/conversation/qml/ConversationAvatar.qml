import QtQuick
import Tarvo.UiKit
// The picture of a conversation row: a meeting's calendar circle, a group's rounded square (or its
// photo), a channel's megaphone square, an external contact's headset circle, a person's avatar,
// or an agent's picture in a rosette; the presence dot sits over the bottom-right corner when the
// row has one.
Item {
    id: avatar
    objectName: "conversationAvatar"
    property var row: ({})
    property real size: 48
    readonly property string kind: row.kind || ""
    readonly property bool isAgent: kind !== "group" && kind !== "channel" && kind !== "external"
                                    && row.type === "ConversationType.agents"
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
        // The group's photo covers the same rounded square, with the picture's spinner while it
        // loads; the plain square shows again when it cannot be loaded.
        RoundPhoto {
            objectName: "groupPhoto"
            visible: avatar.kind === "group" && address.length > 0 && !failed
            anchors.fill: parent
            radius: width * 0.3
            showsLoading: true
            address: avatar.kind === "group" && avatar.row.isMeeting !== true ? (avatar.row.imageUrl || "") : ""
        }
    }
    Rectangle {
        objectName: "externalAvatar"
        visible: avatar.kind === "external"
        anchors.fill: parent; radius: width / 2
        color: Theme.accentSoft
        HeadsetIcon { objectName: "externalHeadset"; anchors.centerIn: parent; width: avatar.size / 2; height: width; color: Theme.accent }
    }
    UserAvatarWidget {
        visible: avatar.kind !== "group" && avatar.kind !== "channel" && avatar.kind !== "external" && !avatar.isAgent
        size: avatar.size; fontSize: avatar.size / 3
        name: avatar.row.title || ""
        photoUrl: avatar.row.imageUrl || ""
    }
    // The agent's picture cut to a rosette; without a picture, or when it fails to load, the accent
    // colour with the logo. The software renderer has no shaders: there the badge stays round.
    Item {
        id: rosette
        objectName: "agentRosette"
        visible: avatar.isAgent
        anchors.fill: parent
        readonly property bool cut: GraphicsInfo.api !== GraphicsInfo.Software
        readonly property bool showsPicture: picture.ready
        layer.enabled: visible && cut
        layer.effect: ShaderEffect {
            property real pixelSize: avatar.size
            fragmentShader: "qrc:/Tarvo/Conversation/rosette.frag.qsb"
        }
        Rectangle {
            objectName: "agentRosettePlaceholder"
            visible: !rosette.showsPicture && !picture.loading
            anchors.fill: parent
            radius: rosette.cut ? 0 : width / 2
            color: Theme.accent
            AppIcon { anchors.centerIn: parent; width: avatar.size / 2; height: width; name: "logoPlaceholder"; color: Theme.textOnAccent }
        }
        // Square: the rosette's cut is the layer's.
        RoundPhoto {
            id: picture
            objectName: "agentRosettePicture"
            anchors.fill: parent
            radius: rosette.cut ? 0 : width / 2
            address: avatar.isAgent ? (avatar.row.imageUrl || "") : ""
        }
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
