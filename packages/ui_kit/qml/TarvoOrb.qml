import QtQuick
import Tarvo.UiKit
// The assistant's orb: 260 x 260, drawn by a fragment shader fed with the elapsed time, the
// smoothed voice level and the mode; it ticks every frame while shown. The time and the envelope
// are this orb's own; the controller gives the mode, the level and how the envelope moves. A window
// drawn by the software renderer runs no shaders, so there the same picture is drawn on the CPU.
Item {
    id: orb
    objectName: "tarvoOrb"
    property TarvoOrbController controller
    width: 260; height: 260

    readonly property real time: envelope.time
    readonly property real level: envelope.intensity
    readonly property real mode: controller ? controller.mode : 0

    TarvoOrbEnvelope {
        id: envelope
        objectName: "tarvoOrbEnvelope"
        controller: orb.controller
    }
    FrameAnimation {
        id: frames
        running: orb.visible && orb.controller !== null
        property bool first: true
        onTriggered: { envelope.tick(first ? -1 : frameTime); first = false }
    }

    Loader {
        anchors.fill: parent
        sourceComponent: orb.GraphicsInfo.api === GraphicsInfo.Software ? picture : shader
    }

    Component {
        id: shader
        ShaderEffect {
            property real time: orb.time
            property real level: orb.level
            property real mode: orb.mode
            property real pixelSize: Math.min(width, height) * Screen.devicePixelRatio
            fragmentShader: "qrc:/packages/ui_kit/res/shaders/tarvo_orb.frag.qsb"
        }
    }

    Component {
        id: picture
        TarvoOrbPicture {
            objectName: "tarvoOrbPicture"
            time: orb.time
            level: orb.level
            mode: orb.mode
        }
    }
}
