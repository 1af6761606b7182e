import QtQuick
import Tarvo.UiKit
// A round 36 x 36 action of the mini-app bar, light or dark.
Rectangle {
    id: root
    property bool dark: false
    property string icon
    property color iconColor: dark ? Theme.textOnAccent : MiniAppText.dark
    property real iconSize: 20
    property var callback: null
    width: ScreenUtil.r(36); height: width; radius: width / 2
    color: dark ? Theme.glassFill : Theme.surface
    border.width: 1; border.color: dark ? Theme.glassBorder : MiniAppText.border
    AppIcon { anchors.centerIn: parent; width: ScreenUtil.r(root.iconSize); height: width; name: root.icon; color: root.iconColor }
    Rectangle { anchors.fill: parent; radius: width / 2; color: root.dark ? Theme.textOnAccent : Theme.textTitle; opacity: ink.pressed ? 0.1 : 0 }
    MouseArea { id: ink; anchors.fill: parent; onClicked: if (root.callback) root.callback() }
}
