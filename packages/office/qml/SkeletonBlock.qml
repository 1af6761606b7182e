import QtQuick
import Tarvo.Office

// A block of the loading placeholder. The light band crossing the placeholder is painted on its
// blocks, each lighting its own part of the band, so the band shows only where the placeholder has
// paint and the space between the blocks stays as it is.
Rectangle {
    id: block
    // The placeholder the band crosses: its `bandX` (the band's left edge, in its own
    // coordinates), its `bandWidth` and whether it `shines`.
    property Item shimmer: null
    readonly property bool lit: !!shimmer && shimmer.shines && width > 0
    // The band's left edge and width across this block, 0 at its left edge and 1 at its right.
    readonly property real from: lit ? (shimmer.bandX - mapToItem(shimmer, 0, 0).x) / width : -1
    readonly property real span: lit ? shimmer.bandWidth / width : 0
    // The band's light at `t` across the block: none outside it, rising to full at its middle.
    function light(t) {
        if (span <= 0) return 0
        const u = (t - from) / span
        return u <= 0 || u >= 1 ? 0 : 1 - Math.abs(2 * u - 1)
    }
    function tone(t) { return Qt.tint(OfficeKit.placeholder, Qt.rgba(1, 1, 1, 0.6 * light(t))) }
    function edge(t) { return Math.max(0, Math.min(1, t)) }
    color: OfficeKit.placeholder
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: block.tone(0) }
        GradientStop { position: block.edge(block.from); color: block.tone(block.edge(block.from)) }
        GradientStop { position: block.edge(block.from + block.span / 2); color: block.tone(block.edge(block.from + block.span / 2)) }
        GradientStop { position: block.edge(block.from + block.span); color: block.tone(block.edge(block.from + block.span)) }
        GradientStop { position: 1; color: block.tone(1) }
    }
}
