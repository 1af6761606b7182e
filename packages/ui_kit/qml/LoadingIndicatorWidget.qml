import QtQuick
import Tarvo.UiKit

// A centred circular spinner (stroke 1.5 unless told) in a square of twice the radius on a
// transparent box.
Item {
    id: root
    objectName: "loadingIndicator"
    property real radius: 12
    property color color: Theme.accentDeep
    property real strokeWidth: 1.5
    width: 2 * radius; height: width
    Canvas {
        id: arc
        anchors.fill: parent
        property real turn
        NumberAnimation on turn { from: 0; to: 2 * Math.PI; duration: 1000; loops: Animation.Infinite; running: root.visible }
        onTurnChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            ctx.strokeStyle = root.color
            ctx.lineWidth = root.strokeWidth
            ctx.beginPath()
            ctx.arc(width / 2, height / 2, width / 2 - root.strokeWidth / 2 - 0.25, turn, turn + Math.PI * 1.5)
            ctx.stroke()
        }
    }
}
