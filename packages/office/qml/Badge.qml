import QtQuick
import Tarvo.UiKit
import Tarvo.Office

// "Free", "Idle" (unlit) or "Live" (lit, its dot pulsing).
Rectangle {
    id: badge
    property string text
    property bool lit: false
    // Off screen the dot stands still.
    property bool moving: true
    implicitHeight: 18
    implicitWidth: row.implicitWidth + 12
    radius: 9
    color: lit ? OfficeKit.accentWash : OfficeKit.badgeFill
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        Rectangle {
            id: dot
            visible: badge.lit
            width: 6; height: 6; radius: 3
            color: OfficeKit.accent
            anchors.verticalCenter: parent.verticalCenter
            SequentialAnimation on opacity {
                running: badge.lit && badge.moving && badge.visible && !ReducedMotion.reduced
                loops: Animation.Infinite
                NumberAnimation { from: 1; to: 0.3; duration: 800; easing.type: Easing.InOutCubic }
                NumberAnimation { from: 0.3; to: 1; duration: 800; easing.type: Easing.InOutCubic }
            }
        }
        Text {
            textFormat: Text.PlainText
            text: badge.text
            font.family: "Inter"
            font.pixelSize: 11
            font.weight: Font.DemiBold
            color: badge.lit ? OfficeKit.accent : OfficeKit.slate
        }
    }
}
