import QtQuick
import Tarvo.UiKit
import Tarvo.VoiceAgent
// The voice agent's orb, 260 x 260: listening and speaking set its mode; a tap is reported.
Item {
    id: orbRoot
    objectName: "elevenAgentOrb"
    property bool listening: false
    property bool speaking: false
    readonly property alias orbState: orbState
    signal tapped()
    width: 260; height: 260

    ElevenAgentOrbState {
        id: orbState
        listening: orbRoot.listening
        speaking: orbRoot.speaking
    }

    TarvoOrb {
        anchors.fill: parent
        controller: orbState.controller
    }

    MouseArea {
        objectName: "elevenAgentOrbTap"
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: orbRoot.tapped()
    }
}
