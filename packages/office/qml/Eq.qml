import QtQuick
import Tarvo.UiKit
import Tarvo.Office

// Three accent bars rising and falling out of step: people are talking.
Row {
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
            height: 12 * (t * 0.75 + 0.25)
            anchors.bottom: parent ? parent.bottom : undefined
            SequentialAnimation on t {
                running: !ReducedMotion.reduced
                loops: Animation.Infinite
                NumberAnimation { to: 1; duration: 900 * (1 - index / 3); easing.type: Easing.InOutCubic }
                NumberAnimation { to: 0; duration: 900; easing.type: Easing.InOutCubic }
                NumberAnimation { to: index / 3; duration: 900 * index / 3; easing.type: Easing.InOutCubic }
            }
        }
    }
}
