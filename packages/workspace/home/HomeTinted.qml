import QtQuick
import Tarvo.UiKit

// A vector path on a 24-unit grid, stroked square in one colour (the ask bar's sparkle and arrow).
Canvas {
    id: tinted
    property var paths: []
    property color color: Theme.attention
    property real strokeWidth: 2
    width: 24; height: 24
    onPathsChanged: requestPaint()
    onColorChanged: requestPaint()
    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        ctx.scale(width / 24, height / 24)
        ctx.strokeStyle = tinted.color
        ctx.lineWidth = tinted.strokeWidth
        ctx.lineCap = "round"
        ctx.lineJoin = "round"
        for (let i = 0; i < tinted.paths.length; ++i) {
            ctx.path = tinted.paths[i]
            ctx.stroke()
        }
    }
}
