import QtQuick
import Tarvo.Shared 1.0

// The assistant's orb: 260 x 260, drawn by a fragment shader fed with the elapsed time, the
// smoothed voice level and the mode; it ticks every frame while shown.
Item {
    id: orb
    objectName: "tarvoOrb"
    property QtObject controller
    width: 260; height: 260

    FrameAnimation {
        id: frames
        running: orb.visible && orb.controller !== null
        property bool first: true
        onTriggered: { orb.controller.tick(first ? -1 : frameTime); first = false }
    }

    ShaderEffect {
        id: effect
        anchors.fill: parent
        property real time: orb.controller ? orb.controller.time : 0
        property real level: orb.controller ? orb.controller.intensity : 0
        property real mode: orb.controller ? orb.controller.mode : 0
        property real pixelSize: Math.min(width, height) * Screen.devicePixelRatio
        fragmentShader: "qrc:/packages/shared/res/shaders/tarvo_orb.frag.qsb"
    }
}
