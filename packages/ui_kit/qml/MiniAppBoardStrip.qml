import QtQuick
import Tarvo.UiKit
// Segments, one per column (tall and coloured for the current one, coloured up to it, grey after),
// then the current column's title and its position "n/total".
Item {
    id: strip
    property var columnTitles: []
    property var columnColors: []
    property int currentIndex: 0
    property var selectCallback: null
    width: parent ? parent.width : 0
    implicitHeight: ScreenUtil.r(26)
    Row {
        id: segments
        width: strip.width - label.width - pos.width - ScreenUtil.r(12) - ScreenUtil.r(6)
        anchors.verticalCenter: parent.verticalCenter
        Repeater {
            model: strip.columnColors.length
            Item {
                objectName: "boardSegment" + index
                readonly property bool current: index === strip.currentIndex
                readonly property color barColor: index <= strip.currentIndex ? strip.columnColors[index] : MiniAppText.stripRest
                Accessible.role: Accessible.Button
                Accessible.name: (strip.columnTitles[index] || "") + " column"
                Accessible.onPressAction: if (strip.selectCallback) strip.selectCallback(index)
                width: segments.width / Math.max(1, strip.columnColors.length)
                height: ScreenUtil.r(26)
                Rectangle {
                    x: ScreenUtil.r(1.5); width: parent.width - 2 * ScreenUtil.r(1.5)
                    anchors.verticalCenter: parent.verticalCenter
                    height: ScreenUtil.r(parent.current ? 6 : 4); radius: ScreenUtil.r(3)
                    color: parent.barColor
                    Behavior on height { NumberAnimation { duration: 220 } }
                    Behavior on color { ColorAnimation { duration: 220 } }
                }
                MouseArea { anchors.fill: parent; onClicked: if (strip.selectCallback) strip.selectCallback(index) }
            }
        }
    }
    Text {
        textFormat: Text.PlainText
        id: label; objectName: "boardStripTitle"
        anchors.left: segments.right; anchors.leftMargin: ScreenUtil.r(12); anchors.verticalCenter: parent.verticalCenter
        text: strip.columnTitles[strip.currentIndex] || ""; font: MiniAppText.small(700); color: Theme.textTitle
    }
    Text {
        textFormat: Text.PlainText
        id: pos; objectName: "boardStripPosition"
        anchors.left: label.right; anchors.leftMargin: ScreenUtil.r(6); anchors.verticalCenter: parent.verticalCenter
        text: (strip.currentIndex + 1) + "/" + strip.columnTitles.length; font: MiniAppText.tiny(500); color: MiniAppText.grey
    }
}
