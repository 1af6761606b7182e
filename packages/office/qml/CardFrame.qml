import QtQuick
import QtQuick.Shapes
import Tarvo.UiKit
import Tarvo.Office

// The office's card: a white rounded box around `content`, framed by `frame`: "none" (outlined,
// soft shadow), "focus" (dark outline and an inner ring), or an orbit ("self", "knock", "voice")
// whose bright point runs around the border. `muted` dims a plain card.
Item {
    id: card
    property string frame: "none"
    property bool muted: false
    property real radius: 12
    property real padding: 12
    property real minHeight: 0
    property bool tappable: false
    default property alias content: inner.data
    readonly property bool hovered: hover.hovered
    readonly property bool orbit: frame === "self" || frame === "knock" || frame === "voice"
    readonly property color ringColor: frame === "knock" ? OfficeKit.knockOrange : OfficeKit.accent
    readonly property var stops: frame === "knock" ? [0.0, 0.55, 0.78, 0.86, 0.93, 1.0]
                                                   : [0.0, 0.6, 0.8, 0.86, 0.92, 1.0]
    readonly property int turnPeriod: frame === "knock" ? 2000 : frame === "voice" ? 3200 : 7000
    signal tapped()
    implicitHeight: Math.max(minHeight, inner.childrenRect.height + 2 * padding)

    // The breathing halo of a knock or voice orbit.
    Rectangle {
        visible: card.frame === "knock" || card.frame === "voice"
        anchors.fill: parent
        anchors.margins: -3
        radius: card.radius + 3
        color: card.ringColor
        opacity: card.frame === "knock" ? 0.12 : 0.10
    }
    Rectangle {
        id: box
        anchors.fill: parent
        radius: card.radius
        color: card.muted && !card.orbit ? OfficeKit.subtleFill : OfficeKit.white
        border.width: card.orbit ? 0 : 1
        border.color: card.frame === "focus" ? OfficeKit.focusOutline
                      : card.hovered ? OfficeKit.faint
                      : card.muted ? OfficeKit.mutedBorder : OfficeKit.line
        Behavior on border.color { ColorAnimation { duration: 120 } }
        Rectangle {
            visible: card.frame === "focus"
            anchors.fill: parent
            anchors.margins: 2
            radius: card.radius - 2
            color: OfficeKit.clear
            border.width: 2
            border.color: OfficeKit.hoverFill
        }
    }
    // The orbit: a ring 1.5 wide along the border, filled by a conical gradient that turns.
    Shape {
        id: ring
        visible: card.orbit
        anchors.fill: parent
        property real angle
        function rounded(x, y, w, h, r) {
            return "M" + (x + r) + " " + y + " L" + (x + w - r) + " " + y
                 + " A" + r + " " + r + " 0 0 1 " + (x + w) + " " + (y + r)
                 + " L" + (x + w) + " " + (y + h - r)
                 + " A" + r + " " + r + " 0 0 1 " + (x + w - r) + " " + (y + h)
                 + " L" + (x + r) + " " + (y + h)
                 + " A" + r + " " + r + " 0 0 1 " + x + " " + (y + h - r)
                 + " L" + x + " " + (y + r)
                 + " A" + r + " " + r + " 0 0 1 " + (x + r) + " " + y + " Z "
        }
        ShapePath {
            strokeWidth: -1
            strokeColor: OfficeKit.clear
            fillRule: ShapePath.OddEvenFill
            fillGradient: ConicalGradient {
                centerX: card.width / 2; centerY: card.height / 2
                angle: 90 - ring.angle
                GradientStop { position: 0.0; color: card.ringColor }
                GradientStop { position: 1 - card.stops[4]; color: card.ringColor }
                GradientStop { position: 1 - card.stops[3]; color: card.frame === "knock" ? OfficeKit.knockLight : OfficeKit.accentLight }
                GradientStop { position: 1 - card.stops[2]; color: card.frame === "knock" ? OfficeKit.knockBright : OfficeKit.accentBright }
                GradientStop { position: 1 - card.stops[1]; color: card.frame === "knock" ? OfficeKit.knockLight : OfficeKit.accentLight }
                GradientStop { position: 1.0; color: card.ringColor }
            }
            PathSvg {
                path: ring.rounded(0, 0, card.width, card.height, card.radius)
                      + ring.rounded(1.5, 1.5, card.width - 3, card.height - 3, card.radius - 1.5)
            }
        }
        NumberAnimation on angle {
            running: card.orbit && !ReducedMotion.reduced
            from: 0; to: 360; duration: card.turnPeriod; loops: Animation.Infinite
        }
    }
    Item {
        id: inner
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: card.padding }
        height: childrenRect.height
    }
    HoverHandler { id: hover; cursorShape: card.tappable ? Qt.PointingHandCursor : Qt.ArrowCursor }
    TapHandler { enabled: card.tappable; onTapped: card.tapped() }
}
