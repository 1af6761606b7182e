import QtQuick
import QtQuick.Shapes
import Tarvo.UiKit
// Where the scene graph has no layers to cut a tile's video to its rounded corners: the four
// pieces outside the corners' arcs, painted in the colour of the stage behind the tile.
Shape {
    id: corners
    property real radius: 12
    property color color: Theme.videoBackground
    readonly property real r: Math.min(radius, width / 2, height / 2)
    Accessible.ignored: true
    ShapePath {
        fillColor: corners.color
        strokeWidth: -1
        fillRule: ShapePath.OddEvenFill
        startX: 0; startY: 0
        PathLine { x: corners.width; y: 0 }
        PathLine { x: corners.width; y: corners.height }
        PathLine { x: 0; y: corners.height }
        PathLine { x: 0; y: 0 }
        PathMove { x: corners.r; y: 0 }
        PathLine { x: corners.width - corners.r; y: 0 }
        PathArc { x: corners.width; y: corners.r; radiusX: corners.r; radiusY: corners.r }
        PathLine { x: corners.width; y: corners.height - corners.r }
        PathArc { x: corners.width - corners.r; y: corners.height; radiusX: corners.r; radiusY: corners.r }
        PathLine { x: corners.r; y: corners.height }
        PathArc { x: 0; y: corners.height - corners.r; radiusX: corners.r; radiusY: corners.r }
        PathLine { x: 0; y: corners.r }
        PathArc { x: corners.r; y: 0; radiusX: corners.r; radiusY: corners.r }
    }
}
