import QtQuick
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

    // The body: a rectangle with the large radius, and at each corner that takes a smaller one a
    // square patch of that radius. Plain rectangles, not a path: Qt Quick's software renderer
    // paints a path whose whole area lies outside its clip anyway, so the bubble of a row just
    // past the list's edge would show under the composer.
    Item {
        id: body
        objectName: "bubbleOutline"
        anchors.fill: parent
        readonly property real tl: bubble.isSentByMe ? bubble.radius : bubble.topSender
        readonly property real tr: bubble.isSentByMe ? bubble.topSender : bubble.radius
        readonly property real br: bubble.isSentByMe ? bubble.bottomSender : bubble.radius
        readonly property real bl: bubble.isSentByMe ? bubble.radius : bubble.bottomSender
        Rectangle { anchors.fill: parent; radius: bubble.radius; color: bubble.fill }
        Corner { visible: body.tl < bubble.radius; corner: body.tl }
        Corner { visible: body.tr < bubble.radius; corner: body.tr; anchors.right: parent.right }
        Corner { visible: body.br < bubble.radius; corner: body.br; anchors.right: parent.right; anchors.bottom: parent.bottom }
        Corner { visible: body.bl < bubble.radius; corner: body.bl; anchors.bottom: parent.bottom }
    }
    component Corner: Rectangle {
        property real corner
        width: Math.min(bubble.radius, bubble.width / 2); height: Math.min(bubble.radius, bubble.height / 2)
        radius: corner
        color: bubble.fill
    }
    // The tail: it rises 16 along the sender's side and hangs 7 outside it. Painted into a
    // picture of its own, not drawn as a path, for the same reason as the body: a picture is
    // clipped with the list, a path lying wholly outside it is not.
    Canvas {
        id: tail
        objectName: "bubbleTail"
        visible: bubble.showTail
        width: 7
        height: 16
        x: bubble.isSentByMe ? bubble.width : -width
        y: bubble.height - height
        readonly property color tone: bubble.fill
        readonly property bool outward: bubble.isSentByMe
        onToneChanged: requestPaint()
        onOutwardChanged: requestPaint()
        onVisibleChanged: if (visible) requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            // From the bubble's side at the top, curving out to the tip at the bottom.
            const x0 = outward ? 0 : width
            const s = outward ? 1 : -1
            ctx.fillStyle = tone
            ctx.beginPath()
            ctx.moveTo(x0, 0)
            ctx.bezierCurveTo(x0, 10, x0 + 2 * s, 14.5, x0 + 7 * s, 16)
            ctx.lineTo(x0, 16)
            ctx.closePath()
            ctx.fill()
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
