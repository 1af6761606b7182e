import QtQuick
import Tarvo.UiKit
// Rounds the corners of the item it covers by painting what lies outside the rounded shape in the
// colour behind it: for drawn icons (a country's flag) that no picture cut can round.
Canvas {
    id: mask
    property real radius: 4
    property color background: Theme.surface
    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        ctx.fillStyle = mask.background
        ctx.fillRule = Qt.OddEvenFill
        ctx.beginPath()
        ctx.rect(0, 0, width, height)
        ctx.roundedRect(0, 0, width, height, mask.radius, mask.radius)
        ctx.fill()
    }
    onRadiusChanged: requestPaint()
    onBackgroundChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()
}
