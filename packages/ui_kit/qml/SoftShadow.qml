import QtQuick
import Tarvo.UiKit
// A soft drop shadow under `target`, declared as its sibling before it (or as its child with a
// negative z, under a target that does not clip): faint rounded layers, each
// reaching a little further out, `offsetY` below the target and spreading over `blur` across its
// edge, darkest (`strength`, an opacity) well inside it, in `color` (the theme's shadow ink
// unless a screen casts a tinted one). This Qt has no blur to give it, so the layers stand in for
// one.
Item {
    id: shadow
    property Item target
    property real offsetY: 0
    property real blur: 8
    property real spread: 0
    property real strength: 0.1
    property color color: Theme.shadowInk
    property int layers: Math.max(2, Math.min(14, Math.round(blur / 3)))
    readonly property real targetRadius: target && target.radius !== undefined ? target.radius : 0
    readonly property real opacityEach: 1 - Math.pow(1 - strength, 1 / layers)
    readonly property bool within: target !== null && target === parent
    visible: target !== null && target.visible
    x: (target && !within ? target.x : 0) - spread
    y: (target && !within ? target.y : 0) + offsetY - spread
    width: target ? target.width + 2 * spread : 0
    height: target ? target.height + 2 * spread : 0
    // A sibling shrinks with a pressed target about the same centre; a child is scaled with it.
    scale: target && !within ? target.scale : 1
    Repeater {
        // A hidden shadow keeps no layers.
        model: shadow.visible ? shadow.layers : 0
        Rectangle {
            required property int index
            // From half the blur inside the edge to half of it outside: the edge itself shows
            // half the strength, as under a blur.
            readonly property real reach: shadow.blur * ((index + 1) / shadow.layers - 0.5)
            x: -reach; y: -reach
            width: shadow.width + 2 * reach; height: shadow.height + 2 * reach
            radius: Math.max(0, shadow.targetRadius + shadow.spread + reach)
            color: Qt.rgba(shadow.color.r, shadow.color.g, shadow.color.b, shadow.opacityEach)
        }
    }
}
