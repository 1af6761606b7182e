import QtQuick
import Tarvo.UiKit
// Three dots lifted in turn: dot i lags dot 0 by 18 % of a 1.1 s cycle, rises for a fifth of it,
// falls for the next fifth and rests, darkening as it rises.
Row {
    id: dots
    objectName: "agentTypingDots"
    property var agent: null
    property real value
    spacing: 4
    NumberAnimation on value { from: 0; to: 1; duration: 1100; loops: Animation.Infinite; running: dots.visible }
    Repeater {
        model: 3
        Rectangle {
            required property int index
            readonly property real lift: dots.agent ? dots.agent.dotLift(dots.value, index) : 0
            width: 7; height: 7; radius: 3.5
            y: 4 - 4 * lift
            color: Qt.tint(Theme.borderStrong, Qt.rgba(Theme.textSecondary.r, Theme.textSecondary.g, Theme.textSecondary.b, lift))
        }
    }
}
