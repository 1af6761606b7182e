import QtQuick
import Tarvo.UiKit
import Tarvo.Office

// Three accent bars rising and falling out of step: people are talking. Each bar has its own
// loop of 900 ms each way, starting a third further on than the one on its left.
Row {
    id: eq
    // Off screen (or hidden) the bars stand still.
    property bool moving: true
    spacing: 2
    height: 12
    Repeater {
        model: 3
        Rectangle {
            required property int index
            property real t: index / 3
            width: 3
            radius: 1.5
            color: OfficeKit.accent
            height: 12 * (OfficeKit.ease(t) * 0.75 + 0.25)
            anchors.bottom: parent ? parent.bottom : undefined
            SequentialAnimation on t {
                running: eq.moving && eq.visible && !ReducedMotion.reduced
                loops: Animation.Infinite
                NumberAnimation { to: 1; duration: 900 * (1 - index / 3) }
                NumberAnimation { to: 0; duration: 900 }
                NumberAnimation { to: index / 3; duration: 900 * index / 3 }
            }
        }
    }
}
