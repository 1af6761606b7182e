import QtQuick
import Tarvo.UiKit
// Three dots that rise and fall in turn while an answer is being prepared.
Row {
    id: dots
    objectName: "thinkingDots"
    spacing: 4
    property real t
    NumberAnimation on t { from: 0; to: 1; duration: 1200; loops: Animation.Infinite; running: dots.visible }
    Repeater {
        model: 3
        Rectangle {
            required property int index
            readonly property real phase: Math.max(0, Math.min(1, dots.t - 0.15 * index))
            width: 7; height: 7; radius: 3.5
            color: Theme.textSecondary
            transform: Translate { y: -6 * Math.max(0, Math.min(1, Math.sin(Math.PI * phase))) }
        }
    }
}
