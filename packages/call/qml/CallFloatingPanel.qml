import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Call
// The call going on while its page is closed: one participant, the title and status, microphone,
// back to the call, end. It can be dragged anywhere 24 inside the window and stays where it was
// left for the rest of the run.
Rectangle {
    id: panel
    objectName: "callFloatingPanel"
    property CallLiveKitController controller: null
    property string title
    property bool dragging: false
    property bool placed: false  // the first place is taken at once, later ones glide
    readonly property var people: controller ? controller.participants : []
    readonly property var shown: people.length === 0 ? null : (people.length === 1 ? people[0] : people[1])
    width: 300; height: 169 + 64
    radius: 16
    // The video area's colour: its top corners are the card's own round ones (a renderer without
    // layers cannot cut the tile's), the footer below is drawn dark over it.
    color: Qt.tint(Theme.videoBackground, Theme.videoTrack)
    clip: true
    // The video draws into the card's corners; the layer cuts them round (the software renderer
    // has no layers: there the corners stay square).
    layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
    layer.effect: ShaderEffect {
        property real radius: panel.radius
        fragmentShader: "qrc:/Tarvo/Call/rounded_corners.frag.qsb"
    }
    Accessible.role: Accessible.Pane
    Accessible.name: title

    function place() {
        if (!parent) return
        if (parent.width <= 0 || parent.height <= 0) return
        const p = CallLayout.panelPosition(parent.width, parent.height)
        x = p.x; y = p.y
        placed = true
    }
    Component.onCompleted: place()
    Connections { target: panel.parent; function onWidthChanged() { panel.place() } function onHeightChanged() { panel.place() } }
    Behavior on x { enabled: panel.placed && !panel.dragging; NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }
    Behavior on y { enabled: panel.placed && !panel.dragging; NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }

    DragHandler {
        target: null
        cursorShape: Qt.SizeAllCursor
        property point start
        onActiveChanged: {
            panel.dragging = active
            if (active) start = Qt.point(panel.x, panel.y)
        }
        onTranslationChanged: {
            if (!active) return
            const p = CallLayout.dragPanel(start.x + translation.x, start.y + translation.y,
                                           panel.parent.width, panel.parent.height)
            panel.x = p.x; panel.y = p.y
        }
    }

    ParticipantTile {
        objectName: "callPanelTile"
        visible: panel.shown !== null
        width: parent.width; height: 169
        controller: panel.controller
        participant: panel.shown || ({})
        compact: true
        TapHandler { onTapped: ActiveCalls.openCall() }
    }
    Rectangle {
        objectName: "callPanelLobby"
        visible: panel.controller !== null && panel.controller.lobbyGuests.length > 0
        x: 10; y: 10
        width: lobbyRow.width + 16; height: 26; radius: 13
        color: Theme.videoShade
        Accessible.role: Accessible.Button
        Accessible.name: lobbyText.text
        Accessible.onPressAction: ActiveCalls.openCall()
        Row {
            id: lobbyRow
            anchors.centerIn: parent
            spacing: 6
            CallDoorIcon { anchors.verticalCenter: parent.verticalCenter; width: 14; height: 14; color: Theme.textOnAccent }
            Text {
                id: lobbyText
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: I18n.ta("call_lobby_waiting", [panel.controller ? panel.controller.lobbyGuests.length : 0]) + I18n.refresh
                color: Theme.textOnAccent
                font.pixelSize: Theme.fontSmall
            }
        }
        TapHandler { onTapped: ActiveCalls.openCall() }
    }
    CallTranscribingIndicator {
        visible: panel.controller !== null && panel.controller.transcriberPresent
        anchors.right: parent.right; anchors.rightMargin: 10
        y: 10
        size: 11
        level: panel.controller ? panel.controller.voiceLevel : 0
    }
    Rectangle {
        y: 169; width: parent.width; height: 64
        radius: panel.radius
        color: Theme.videoBackground
        Rectangle { width: parent.width; height: parent.radius; color: parent.color }
    }
    Row {
        x: 12; y: 169 + (64 - height) / 2
        width: parent.width - 24
        spacing: 8
        Column {
            width: parent.width - 3 * 40 - 3 * 8
            anchors.verticalCenter: parent.verticalCenter
            Text {
                textFormat: Text.PlainText
                width: parent.width
                text: I18n.t(panel.title) + I18n.refresh
                color: Theme.textOnAccent
                font.pixelSize: Theme.fontBody
                font.weight: Font.DemiBold
                elide: Text.ElideRight
            }
            CallStatusText { width: parent.width; controller: panel.controller; fontSize: 12 }
        }
        RoomRoundButton {
            objectName: "callPanelMicrophone"
            visible: panel.controller !== null && !panel.controller.companion
            size: 40
            onDark: true
            highlighted: !(panel.controller && panel.controller.microphoneOn)
            icon: panel.controller && panel.controller.microphoneOn ? "mic" : "micOff"
            label: panel.controller && panel.controller.microphoneOn ? "call_mute" : "call_unmute"
            onClicked: panel.controller.toggleMicrophoneFromUi()
        }
        RoomRoundButton {
            objectName: "callPanelOpen"
            size: 40; onDark: true; highlighted: false; kitIcon: "expand"; label: "call_full_screen"
            onClicked: ActiveCalls.openCall()
        }
        RoomRoundButton {
            objectName: "callPanelEnd"
            size: 40; onDark: true; highlighted: false; background: Theme.danger; foreground: Theme.textOnAccent; kitIcon: "callEnd"; label: "call_hang_up"
            onClicked: ActiveCalls.endPanelCall()
        }
    }
}
