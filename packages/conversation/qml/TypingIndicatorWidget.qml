import QtQuick
import Tarvo.UiKit
// Who is typing, followed by three dots that rise and brighten one after the other, a third of a
// cycle apart, once every 1.2 s. The text gives way before the dots do.
Row {
    id: typing
    objectName: "typingIndicator"
    property string text
    property color color: Theme.textSecondary
    property font font: TextStyles.regular(Theme.fontCaption)
    property real phase
    spacing: 4
    NumberAnimation on phase { from: 0; to: 1; duration: 1200; loops: Animation.Infinite; running: typing.visible }
    // The dot's lift and strength at the animation's value `t`, for dot `i`.
    function wave(t, i) { return (Math.sin(2 * Math.PI * (t - i / 3)) + 1) / 2 }
    Text {
        id: line
        textFormat: Text.PlainText
        objectName: "typingLine"
        width: Math.min(implicitWidth, Math.max(0, (typing.parent ? typing.parent.width : implicitWidth + 30) - dots.width - typing.spacing))
        text: typing.text
        font: typing.font; color: typing.color
        elide: Text.ElideRight; maximumLineCount: 1
    }
    Item {
        id: dots
        width: 20; height: line.height
        Repeater {
            model: 3
            delegate: Rectangle {
                required property int index
                readonly property real s: typing.wave(typing.phase, index)
                objectName: "typingDot_" + index
                x: index * 7; y: dots.height / 2 - 1 - 2 * s
                width: 4; height: 4; radius: 2
                color: typing.color
                opacity: 0.35 + 0.65 * s
            }
        }
    }
}
