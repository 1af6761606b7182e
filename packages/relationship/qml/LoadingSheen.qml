import QtQuick
import Tarvo.UiKit
// A white placeholder shape crossed by a moving grey sheen while it stands in for content that is
// still loading. The sheen runs only while the shape is on screen.
Rectangle {
    id: sheen
    objectName: "loadingSheen"
    readonly property bool running: visible && width > 0
    // The band's centre across the shape, 0 at its left edge and 1 at its right.
    property real phase: -band
    readonly property real band: 0.4
    function at(t) { return Math.max(0, Math.min(1, t)) }
    // The band's grey at `t`: full at its centre, none at its edges.
    function tone(t) {
        const u = 1 - Math.min(1, Math.abs(t - sheen.phase) / (sheen.band / 2))
        return Qt.tint(Theme.surface, Qt.rgba(Theme.neutral.r, Theme.neutral.g, Theme.neutral.b, 0.35 * u))
    }
    color: Theme.surface
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: sheen.tone(0) }
        GradientStop { position: sheen.at(sheen.phase - sheen.band / 2); color: sheen.tone(sheen.at(sheen.phase - sheen.band / 2)) }
        GradientStop { position: sheen.at(sheen.phase); color: sheen.tone(sheen.at(sheen.phase)) }
        GradientStop { position: sheen.at(sheen.phase + sheen.band / 2); color: sheen.tone(sheen.at(sheen.phase + sheen.band / 2)) }
        GradientStop { position: 1; color: sheen.tone(1) }
    }
    NumberAnimation on phase {
        running: sheen.running
        loops: Animation.Infinite
        from: -sheen.band; to: 1 + sheen.band; duration: 1200
    }
}
