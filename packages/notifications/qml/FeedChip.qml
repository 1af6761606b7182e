import QtQuick
import Tarvo.UiKit

// A value chip of a change line: one line, ending in an ellipsis when too long.
Rectangle {
    id: chip
    property string text
    property color textColor
    property real maxWidth: 200
    width: Math.min(label.implicitWidth + 16, maxWidth); height: label.implicitHeight + 6
    radius: 6
    Text {
        id: label
        textFormat: Text.PlainText
        anchors { left: parent.left; right: parent.right; leftMargin: 8; rightMargin: 8; verticalCenter: parent.verticalCenter }
        text: chip.text; elide: Text.ElideRight; maximumLineCount: 1
        font: TextStyles.bold(13); color: chip.textColor
    }
}
