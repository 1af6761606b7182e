import QtQuick
import Tarvo.UiKit
// One row of a card: the content padded (14 / 12 unless given), a divider below unless last.
Rectangle {
    id: row
    property Component content: null
    property var tapCallback: null
    property bool last: false
    property var padding: null   // {left, top, right, bottom}
    property color backgroundColor: Theme.transparent
    readonly property real padLeft: padding ? padding.left : ScreenUtil.r(14)
    readonly property real padRight: padding ? padding.right : ScreenUtil.r(14)
    readonly property real padTop: padding ? padding.top : ScreenUtil.r(12)
    readonly property real padBottom: padding ? padding.bottom : ScreenUtil.r(12)
    width: parent ? parent.width : implicitWidth
    implicitHeight: padTop + loader.height + padBottom + (last ? 0 : 1)
    color: ink.pressed ? Qt.darker(backgroundColor.a > 0 ? backgroundColor : Theme.surface, 1.04) : backgroundColor
    Loader { id: loader; x: row.padLeft; y: row.padTop; width: row.width - row.padLeft - row.padRight; sourceComponent: row.content }
    Rectangle { objectName: "miniAppRowDivider"; visible: !row.last; anchors.bottom: parent.bottom; width: parent.width; height: 1; color: MiniAppText.divider }
    MouseArea { id: ink; anchors.fill: parent; onClicked: if (row.tapCallback) row.tapCallback() }
}
