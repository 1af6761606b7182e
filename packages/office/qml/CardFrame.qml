import QtQuick
import QtQuick.Shapes
import Tarvo.UiKit
import Tarvo.Office

// The office's card: a white rounded box around `content`, framed by `frame`: "none" (outlined,
// soft shadow unless muted), "focus" (dark outline and an inner ring, no shadow), or an orbit ("self", "knock", "voice")
// whose bright point runs around the border. `muted` dims a plain card.
Item {
    id: card
    property string frame: "none"
    property bool muted: false
    property real radius: 12
    property real padding: 12
    property real minHeight: 0
    property bool tappable: false
    // Off screen the orbit stands still; the page says when a card is out of its view.
    property bool onScreen: true
    readonly property bool moving: onScreen && visible && !ReducedMotion.reduced
    default property alias content: inner.data
    readonly property bool hovered: hover.hovered
    readonly property bool orbit: frame === "self" || frame === "knock" || frame === "voice"
    readonly property color ringColor: frame === "knock" ? OfficeKit.knockOrange : OfficeKit.accent
    readonly property var stops: frame === "knock" ? [0.0, 0.55, 0.78, 0.86, 0.93, 1.0]
                                                   : [0.0, 0.6, 0.8, 0.86, 0.92, 1.0]
    readonly property int turnPeriod: frame === "knock" ? 2000 : frame === "voice" ? 3200 : 7000
    readonly property int pulsePeriod: frame === "knock" ? 800 : frame === "voice" ? 1100 : 0
    readonly property bool knock: frame === "knock"
    // The pulse of a knock or voice orbit, 0 to 1 and back: the card breathes with it.
    property real pulse
    readonly property real p: OfficeKit.ease(pulse)
    signal tapped()
    implicitHeight: Math.max(minHeight, inner.childrenRect.height + 2 * padding)

    // The decorations of a frame are made only for a card that has that frame: most are plain.
    // The drop shadow of a knock or voice orbit, soft and below the card in the frame's colour,
    // breathing with the pulse.
    SoftShadow {
        visible: card.frame === "knock" || card.frame === "voice"
        target: card
        color: card.ringColor
        strength: card.p * 0.15 + (card.knock ? 0.35 : 0.30)
        offsetY: 8 + 2 * card.p
        spread: 2 * card.p - 10
        blur: 6 * card.p + 22
    }
    // The halo of a knock or voice orbit, breathing with the pulse.
    Loader {
        active: card.frame === "knock" || card.frame === "voice"
        sourceComponent: Rectangle {
            readonly property real spread: card.knock ? card.p * 4 + 2 : card.p * 3 + 2
            x: -spread; y: -spread
            width: card.width + 2 * spread
            height: card.height + 2 * spread
            radius: card.radius + spread
            color: card.ringColor
            opacity: card.p * 0.04 + (card.knock ? 0.12 : 0.10)
        }
    }
    // The soft shadow of a plain card, just below it; a muted card, a focused one and an orbit
    // (which draws its own) have none.
    SoftShadow {
        objectName: "cardShadow"
        visible: card.frame === "none" && !card.muted
        target: card
        color: OfficeKit.cardShadow
        strength: OfficeKit.cardShadow.a
        offsetY: 1; blur: 4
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
        Loader {
            anchors.fill: parent
            anchors.margins: 2
            active: card.frame === "focus"
            sourceComponent: Rectangle {
                radius: card.radius - 2
                color: OfficeKit.clear
                border.width: 2
                border.color: OfficeKit.hoverFill
            }
        }
    }
    // The orbit: a ring 1.5 wide along the border, filled by a conical gradient that turns.
    Loader {
        anchors.fill: parent
        active: card.orbit
        sourceComponent: Shape {
            id: ring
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
                running: card.orbit && card.moving
                from: 0; to: 360; duration: card.turnPeriod; loops: Animation.Infinite
            }
        }
    }
    SequentialAnimation on pulse {
        running: card.pulsePeriod > 0 && card.moving
        loops: Animation.Infinite
        NumberAnimation { from: 0; to: 1; duration: card.pulsePeriod }
        NumberAnimation { from: 1; to: 0; duration: card.pulsePeriod }
    }
    Item {
        id: inner
        // No height of its own: the card measures its content's box (a height bound to that box
        // loops while a card changes in place).
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: card.padding }
    }
    HoverHandler { id: hover; cursorShape: card.tappable ? Qt.PointingHandCursor : Qt.ArrowCursor }
    TapHandler { enabled: card.tappable; onTapped: card.tapped() }
}
