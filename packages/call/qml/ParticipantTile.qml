import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.MediaBridge
import Tarvo.Call
// One participant: the video (cover for cameras, contain for screen shares) or the initials on the
// name's colour, a border while speaking, the muted microphone, the name, and on hover a button
// that shows a shared screen full screen.
Rectangle {
    id: tile
    property CallLiveKitController controller: null
    property var participant: ({})
    property bool compact: false
    property bool edgeToEdge: false
    property real nameBottomInset: 0
    property var fullScreenAction: null
    readonly property string name: participant.name || ""
    readonly property bool hasVideo: participant.hasVideo === true
    readonly property bool share: participant.hasScreenShare === true
    objectName: "participantTile"
    radius: edgeToEdge ? 0 : 12
    // Opaque: the member's picture-in-picture tile lies over the other's video, which must not
    // show through it.
    color: Qt.tint(Theme.videoBackground, Theme.videoTrack)
    clip: true
    Accessible.role: Accessible.Graphic
    Accessible.name: name

    RTCVideoView {
        objectName: "participantVideo"
        anchors.fill: parent
        visible: tile.hasVideo
        renderer: tile.hasVideo && tile.controller ? tile.controller.videoRenderer(tile.participant.videoTrackSid) : null
        objectFit: tile.share ? RTCVideoRenderer.RTCVideoViewObjectFitContain : RTCVideoRenderer.RTCVideoViewObjectFitCover
        mirror: tile.participant.isLocal === true && !tile.share
    }
    // Tells the room how large this video is seen, so that no more of it travels than shows.
    CallVideoViewport {
        anchors.fill: parent
        visible: tile.hasVideo
        controller: tile.controller
        trackSid: tile.hasVideo ? tile.participant.videoTrackSid : ""
    }
    Rectangle {
        objectName: "participantInitials"
        visible: !tile.hasVideo
        anchors.centerIn: parent
        width: Math.min(tile.width, tile.height) * (tile.compact ? 0.5 : 0.36)
        height: width; radius: width / 2
        color: FormKit.colorForString(tile.name)
        Text {
            textFormat: Text.PlainText
            anchors.centerIn: parent
            text: FormKit.initials(tile.name)
            color: Theme.textOnAccent
            font.pixelSize: parent.width * 0.38
            font.weight: Font.DemiBold
        }
    }
    Rectangle {
        objectName: "participantSpeaking"
        anchors.fill: parent
        radius: tile.radius
        color: Theme.transparent
        border.width: 3
        border.color: Theme.success
        visible: tile.participant.speaking === true
    }
    Row {
        x: 10; y: tile.height - height - 10 - tile.nameBottomInset
        spacing: 6
        visible: !tile.compact || tile.participant.muted === true
        Rectangle {
            visible: tile.participant.muted === true
            objectName: "participantMuted"
            width: 24; height: 24; radius: 12
            color: Theme.videoShade
            LucideIcon { anchors.centerIn: parent; name: "micOff"; size: 14; color: Theme.textOnAccent }
        }
        Rectangle {
            visible: !tile.compact
            height: 24; width: nameText.implicitWidth + 16; radius: 12
            color: Theme.videoShade
            Text {
                id: nameText
                textFormat: Text.PlainText
                anchors.centerIn: parent
                text: tile.name
                color: Theme.textOnAccent
                font.pixelSize: Theme.fontSmall
                elide: Text.ElideRight
            }
        }
    }
    HoverHandler { id: hover }
    RoomRoundButton {
        visible: tile.share && !tile.compact && tile.fullScreenAction !== null && hover.hovered
        anchors.right: parent.right; anchors.top: parent.top; anchors.margins: 10
        size: 44; onDark: true; highlighted: false; kitIcon: "expand"; label: "call_full_screen"
        onClicked: tile.fullScreenAction()
    }
    TapHandler {
        enabled: tile.share && !tile.compact && tile.fullScreenAction !== null
        onDoubleTapped: tile.fullScreenAction()
    }
}
