import QtQuick
import Tarvo.UiKit
// Press the middle button over the list to set an anchor: the list then scrolls on its own towards
// the pointer's side, faster the farther the pointer is (2·x^1.4 px/s beyond a 12 px dead zone,
// at most 12 000 px/s). Released after moving, it stops; clicked without moving, it runs until the
// next press.
Item {
    id: auto
    property Flickable flickable
    property point anchor
    property bool active: false
    property real pointerDy: 0
    property bool pressed: false
    property bool dragged: false
    property real lastTime: 0

    function start(p) {
        anchor = p; pointerDy = 0; pressed = true; dragged = false; lastTime = Date.now(); active = true
    }
    function stop() { active = false }
    // Pixels per second for a pointer `dy` below the anchor (negative above).
    function speedFor(dy) {
        const x = Math.abs(dy) - 12
        return x > 0 ? Math.min(12000, 2 * Math.pow(x, 1.4)) : 0
    }
    function tick(now) {
        const dt = (now - lastTime) / 1000
        lastTime = now
        if (!flickable) return
        const speed = speedFor(pointerDy)
        if (speed <= 0) return
        // Below the anchor always reveals what lies further down the screen, whichever way the
        // list's axis points.
        const direction = pointerDy > 0 ? 1 : -1
        const minY = flickable.originY
        const maxY = flickable.originY + Math.max(0, flickable.contentHeight - flickable.height)
        const next = Math.max(minY, Math.min(maxY, flickable.contentY + direction * speed * dt))
        if (next !== flickable.contentY) flickable.contentY = next
    }
    Timer { interval: 16; repeat: true; running: auto.active; onTriggered: auto.tick(Date.now()) }
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.MiddleButton
        hoverEnabled: auto.active
        // No shape of its own while idle (undefined resets it): this area lies over the whole
        // list, so any shape here would hide the rows' own, a link's pointing hand or a text's
        // I-beam.
        cursorShape: auto.active ? Qt.SizeAllCursor : undefined
        propagateComposedEvents: true
        onPressed: (mouse) => {
            if (auto.active) { auto.stop(); return }
            if (auto.flickable) auto.start(Qt.point(mouse.x, mouse.y))
        }
        onPositionChanged: (mouse) => {
            if (!auto.active) return
            auto.pointerDy = mouse.y - auto.anchor.y
            if (Math.hypot(mouse.x - auto.anchor.x, mouse.y - auto.anchor.y) > 6) auto.dragged = true
        }
        onReleased: {
            if (!auto.active || !auto.pressed) return
            auto.pressed = false
            if (auto.dragged) auto.stop()
        }
    }
    // Any other press while scrolling stops it.
    TapHandler { enabled: auto.active; acceptedButtons: Qt.LeftButton | Qt.RightButton; onPressedChanged: if (pressed) auto.stop() }
    Rectangle {
        objectName: "autoScrollAnchor"
        visible: auto.active
        x: auto.anchor.x - 14; y: auto.anchor.y - 14
        width: 28; height: 28; radius: 14
        color: Theme.surface; border.color: Theme.border
        AppIcon { anchors.centerIn: parent; width: 16; height: 16; name: auto.active ? "expandVertical" : ""; color: Theme.textSecondary }
    }
}
