import QtQuick
import Tarvo.UiKit
// 44 x 44, radius 12: white and bordered, or filled with the accent when active. A new icon fades in
// while turning from three quarters of a turn to a whole one.
Rectangle {
    id: root
    property string icon
    property var tapCallback: null
    property bool active: false
    width: ScreenUtil.r(44); height: width; radius: ScreenUtil.r(12)
    color: active ? MiniAppText.accent : Theme.surface
    border.width: active ? 0 : 1; border.color: MiniAppText.border
    Behavior on color { ColorAnimation { duration: 200 } }
    AppIcon {
        id: glyph; objectName: "miniAppSquareIcon"
        anchors.centerIn: parent; width: ScreenUtil.r(21); height: width
        name: root.icon; color: root.active ? Theme.textOnAccent : MiniAppText.dark
    }
    property bool built: false
    Component.onCompleted: built = true
    onIconChanged: if (built) turn.restart()
    ParallelAnimation {
        id: turn
        NumberAnimation { target: glyph; property: "opacity"; from: 0; to: 1; duration: 200 }
        NumberAnimation { target: glyph; property: "rotation"; from: 270; to: 360; duration: 200 }
    }
    Rectangle { objectName: "miniAppSquareInk"; anchors.fill: parent; radius: parent.radius; color: Theme.textTitle; opacity: ink.pressed ? 0.08 : 0 }
    MouseArea { id: ink; objectName: "miniAppSquareArea"; anchors.fill: parent; onClicked: if (root.tapCallback) root.tapCallback() }
}
