import QtQuick
import Tarvo.UiKit
// A short figure painted in the brand's teal gradient, top to bottom. Its baseline is the text's,
// so it lines up with the plain text beside it.
Item {
    id: figure
    property string text
    property font font: TextStyles.bold(Theme.fontSmall)
    property color topColor: Theme.accentBright
    property color bottomColor: Theme.accentStrong
    implicitWidth: Math.ceil(metrics.advanceWidth(text))
    implicitHeight: Math.ceil(metrics.height)
    baselineOffset: metrics.ascent
    FontMetrics { id: metrics; font: figure.font }
    Canvas {
        id: paint
        anchors.fill: parent
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const fill = ctx.createLinearGradient(0, 0, 0, height)
            fill.addColorStop(0, figure.topColor)
            fill.addColorStop(1, figure.bottomColor)
            ctx.fillStyle = fill
            ctx.font = figure.font.weight + " " + figure.font.pointSize + "pt \"" + figure.font.family + "\""
            ctx.textBaseline = "alphabetic"
            ctx.fillText(figure.text, 0, metrics.ascent)
        }
    }
    onTextChanged: paint.requestPaint()
    onFontChanged: paint.requestPaint()
    onTopColorChanged: paint.requestPaint()
    onBottomColorChanged: paint.requestPaint()
}
