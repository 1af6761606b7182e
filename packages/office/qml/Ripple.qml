import QtQuick
import Tarvo.UiKit
import Tarvo.Office

// A ring that spreads from its parent's box and fades: it grows during the first `activeFraction`
// of each period and stays gone for the rest. Forever from `phase` when `runs` is 0, else `runs`
// whole periods, after which nothing is drawn. It does not catch the pointer.
Item {
    id: ripple
    property color color: OfficeKit.accent
    property int period: 1600
    property real phase: 0
    property int runs: 0
    property real startScale: 1
    property real endScale: 1.6
    property real peakOpacity: 0.9
    property real outset: 3
    property real borderWidth: 2
    property real cornerRadius: -1  // circular when negative
    property real activeFraction: 1
    // Off screen (or hidden) the ring stands still.
    property bool moving: true
    property real clock
    readonly property real t: runs > 0 ? clock : (clock + phase) % 1
    readonly property real p: OfficeKit.easeOut(t / activeFraction)
    anchors.fill: parent
    anchors.margins: -outset

    Rectangle {
        anchors.fill: parent
        radius: ripple.cornerRadius < 0 ? width / 2 : ripple.cornerRadius
        color: OfficeKit.clear
        border.width: ripple.borderWidth
        border.color: ripple.color
        scale: ripple.startScale + (ripple.endScale - ripple.startScale) * ripple.p
        opacity: Math.max(0, Math.min(1, ripple.peakOpacity * (1 - ripple.p)))
    }
    NumberAnimation on clock {
        running: ripple.moving && ripple.visible && !ReducedMotion.reduced
        from: 0; to: 1; duration: ripple.period
        loops: ripple.runs > 0 ? ripple.runs : Animation.Infinite
    }
}
