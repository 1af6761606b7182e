import QtQuick
import QtQuick.Shapes
import Tarvo.UiKit
// A box with its own radius at each corner, filled and optionally outlined.
Shape {
    id: box
    property real topLeft: 0
    property real topRight: 0
    property real bottomRight: 0
    property real bottomLeft: 0
    property color fill: Theme.surface
    property color stroke: Theme.transparent
    property real strokeWidth: 0
    layer.enabled: false
    ShapePath {
        strokeWidth: box.strokeWidth > 0 ? box.strokeWidth : -1
        strokeColor: box.stroke
        fillColor: box.fill
        startX: box.topLeft; startY: 0
        PathLine { x: box.width - box.topRight; y: 0 }
        PathArc { x: box.width; y: box.topRight; radiusX: box.topRight; radiusY: box.topRight }
        PathLine { x: box.width; y: box.height - box.bottomRight }
        PathArc { x: box.width - box.bottomRight; y: box.height; radiusX: box.bottomRight; radiusY: box.bottomRight }
        PathLine { x: box.bottomLeft; y: box.height }
        PathArc { x: 0; y: box.height - box.bottomLeft; radiusX: box.bottomLeft; radiusY: box.bottomLeft }
        PathLine { x: 0; y: box.topLeft }
        PathArc { x: box.topLeft; y: 0; radiusX: box.topLeft; radiusY: box.topLeft }
    }
}
