import QtQuick
import Tarvo.UiKit
// Six cells for a one-time code: digits only after white space and hyphens are dropped (so a
// pasted "123-456" fills all six); the sixth digit completes the code, once: keys that leave the
// same six digits (a seventh digit, cut back) complete nothing until the code is changed.
Item {
    id: field
    objectName: "otpCodeField"
    property real cellSize: 52
    property real gap: 12
    property alias text: input.text
    signal completed(string code)
    width: cellSize * 6 + gap * 5
    height: cellSize
    property string completedCode
    function clear() { input.text = ""; completedCode = "" }

    TextInput {
        id: input
        objectName: "otpInput"
        anchors.fill: parent
        opacity: 0
        inputMethodHints: Qt.ImhDigitsOnly
        maximumLength: 64
        focus: true
        onTextEdited: {
            var filtered = text.replace(/[\s-]/g, "").slice(0, 6)
            if (filtered !== text) text = filtered
            if (filtered.length < 6) field.completedCode = ""
            else if (filtered !== field.completedCode) {
                field.completedCode = filtered
                field.completed(filtered)
            }
        }
    }
    Row {
        spacing: field.gap
        Repeater {
            model: 6
            delegate: Rectangle {
                readonly property bool filled: index < input.text.length
                readonly property bool current: input.activeFocus && index === Math.min(input.text.length, 5)
                width: field.cellSize; height: field.cellSize; radius: Theme.radiusM
                color: filled ? Theme.accentWash : Theme.surface
                border.width: current ? 1.5 : 1
                border.color: current || filled ? Theme.accentBright : Theme.borderInput
                Text { textFormat: Text.PlainText; anchors.centerIn: parent; text: parent.filled ? input.text.charAt(index) : ""; font: TextStyles.bold(22); color: Theme.textPrimary }
            }
        }
    }
    MouseArea { anchors.fill: parent; onClicked: input.forceActiveFocus() }
}
