import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.MediaBridge
import Tarvo.Call
// One participant: the video (cover for cameras, contain for screen shares) or the initials on the
// name's colour, the muted microphone and the name. Three frames: a rounded dark card whose border
// takes the accent while the participant speaks; edge to edge (square, no border) when the tile
// is the whole stage; none in fill mode (the main stage showing another's shared screen beside the
// member's own tile). A shared screen opens full screen from a button that fades in on hover, or
// from a double click.
Rectangle {
    id: tile
    property CallLiveKitController controller: null
    property var participant: ({})
    property bool compact: false
    property bool edgeToEdge: false
    property bool fillScreenShare: false
    property real nameBottomInset: 0
    property var fullScreenAction: null
    readonly property string name: participant.name || ""
    readonly property bool hasVideo: participant.hasVideo === true
    readonly property bool share: participant.hasScreenShare === true
    readonly property bool fillMode: fillScreenShare && share
    readonly property bool fullScreenAffordance: fullScreenAction !== null && share && !compact
    readonly property bool curved: !fillMode && !edgeToEdge
    objectName: "participantTile"
    radius: curved ? (compact ? 8 : 12) : 0
    // Opaque: the member's picture-in-picture tile lies over the other's video, which must not
    // show through it.
    color: fillMode ? Theme.transparent : Qt.tint(Theme.videoBackground, Theme.videoTrack)
    Behavior on radius { NumberAnimation { duration: 200 } }
    Behavior on color { ColorAnimation { duration: 200 } }
    clip: true
    // A video would draw over the rounded corners: the layer cuts them (the software renderer has
    // no layers: there the stage's colour is painted over the corners instead).
    layer.enabled: curved && hasVideo && GraphicsInfo.api !== GraphicsInfo.Software
    layer.effect: ShaderEffect {
        property real radius: tile.radius
        fragmentShader: "qrc:/Tarvo/Call/rounded_corners.frag.qsb"
    }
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
        width: Math.min(tile.width, tile.height) * (tile.compact ? 0.3 : 0.36)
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
    CallTileCorners {
        anchors.fill: parent
        visible: tile.curved && tile.hasVideo && GraphicsInfo.api === GraphicsInfo.Software
        radius: tile.radius
    }
    Rectangle {
        objectName: "participantSpeaking"
        anchors.fill: parent
        visible: tile.curved
        radius: tile.radius
        color: Theme.transparent
        border.width: 3
        border.color: tile.participant.speaking === true ? Theme.accent : Theme.transparent
        Behavior on border.color { ColorAnimation { duration: 150 } }
    }
    Row {
        objectName: "participantNameRow"
        x: 10; y: tile.height - height - 10 - tile.nameBottomInset
        width: Math.min(implicitWidth, tile.width - 20)
        spacing: 6
        visible: !tile.compact && !tile.fillMode
        Rectangle {
            visible: tile.participant.muted === true
            objectName: "participantMuted"
            width: 24; height: 24; radius: 12
            color: Theme.videoShade
            LucideIcon { anchors.centerIn: parent; name: "micOff"; size: 14; color: Theme.textOnAccent }
        }
        Rectangle {
            height: 24; radius: 12
            width: Math.min(nameText.implicitWidth + 16, tile.width - 20 - (tile.participant.muted === true ? 30 : 0))
            color: Theme.videoShade
            Text {
                id: nameText
                objectName: "participantName"
                textFormat: Text.PlainText
                anchors.centerIn: parent
                width: Math.min(implicitWidth, parent.width - 16)
                text: tile.name
                color: Theme.textOnAccent
                font.pixelSize: Theme.fontSmall
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }
    HoverHandler { id: hover; enabled: tile.fullScreenAffordance && !tile.fillMode }
    // Shown while the pointer is over the tile; hidden, it takes no clicks.
    RoomRoundButton {
        objectName: "participantFullScreen"
        readonly property bool shown: tile.fullScreenAffordance && !tile.fillMode && hover.hovered
        anchors.left: parent.left; anchors.top: parent.top; anchors.margins: 10
        size: 44; onDark: true; highlighted: false; kitIcon: "expand"; label: "call_full_screen"
        opacity: shown ? 1 : 0
        visible: opacity > 0
        enabled: shown
        Behavior on opacity { NumberAnimation { duration: 150 } }
        onClicked: tile.fullScreenAction()
    }
    TapHandler {
        enabled: tile.fullScreenAffordance
        onDoubleTapped: tile.fullScreenAction()
    }
}
