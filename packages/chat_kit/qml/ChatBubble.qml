import QtQuick
import QtQuick.Shapes
import Tarvo.UiKit
// The people-style bubble: 18 round corners, 6 on the sender's side where it joins a neighbour of
// its group, and the tail at the sender's bottom corner (the last bubble of a group on a phone).
Item {
    id: bubble
    property bool isSentByMe: false
    property bool showTail: false
    property bool joinsPrevious: false
    property bool joinsNext: false
    property real padding: 10
    default property alias content: inner.data
    readonly property real radius: 18
    readonly property real smallRadius: 6
    readonly property real topSender: joinsPrevious ? smallRadius : radius
    readonly property real bottomSender: showTail ? 0 : (joinsNext ? smallRadius : radius)
    readonly property color fill: isSentByMe ? Theme.chatBubbleOwn : Theme.surface
    implicitWidth: inner.childrenRect.width + 2 * padding + 2
    implicitHeight: inner.childrenRect.height + 2 * padding

    Shape {
        objectName: "bubbleOutline"
        anchors.fill: parent
        layer.enabled: false
        ShapePath {
            id: outline
            strokeWidth: -1
            fillColor: bubble.fill
            // Corners clockwise from the top left; the sender's side takes the computed radii.
            readonly property real tl: bubble.isSentByMe ? bubble.radius : bubble.topSender
            readonly property real tr: bubble.isSentByMe ? bubble.topSender : bubble.radius
            readonly property real br: bubble.isSentByMe ? bubble.bottomSender : bubble.radius
            readonly property real bl: bubble.isSentByMe ? bubble.radius : bubble.bottomSender
            startX: tl; startY: 0
            PathLine { x: bubble.width - outline.tr; y: 0 }
            PathArc { x: bubble.width; y: outline.tr; radiusX: outline.tr; radiusY: outline.tr }
            PathLine { x: bubble.width; y: bubble.height - outline.br }
            PathArc { x: bubble.width - outline.br; y: bubble.height; radiusX: outline.br; radiusY: outline.br }
            PathLine { x: outline.bl; y: bubble.height }
            PathArc { x: 0; y: bubble.height - outline.bl; radiusX: outline.bl; radiusY: outline.bl }
            PathLine { x: 0; y: outline.tl }
            PathArc { x: outline.tl; y: 0; radiusX: outline.tl; radiusY: outline.tl }
        }
        ShapePath {
            id: tail
            // The tail: it rises 16 along the sender's side and hangs 7 outside it.
            strokeWidth: -1
            fillColor: bubble.showTail ? bubble.fill : Theme.transparent
            readonly property real x0: bubble.isSentByMe ? bubble.width : 0
            readonly property real s: bubble.isSentByMe ? 1 : -1
            startX: x0; startY: bubble.height - 16
            PathCubic {
                control1X: tail.x0; control1Y: bubble.height - 6
                control2X: tail.x0 + 2 * tail.s; control2Y: bubble.height - 1.5
                x: tail.x0 + 7 * tail.s; y: bubble.height
            }
            PathLine { x: tail.x0; y: bubble.height }
        }
    }
    Item {
        id: inner
        x: bubble.padding + 1
        y: bubble.padding
        width: bubble.width - 2 * bubble.padding - 2
        height: childrenRect.height
    }
}
