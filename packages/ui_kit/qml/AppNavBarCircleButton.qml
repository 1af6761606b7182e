import QtQuick
import Tarvo.UiKit
// A round 44 x 44 button with a light grey border and its icon centred.
BouncingWidget {
    id: root
    property string icon
    property color iconColor: Theme.iconTint
    property real iconSize: 21
    property color backgroundColor: Theme.surface
    property var onPressedAction: null
    width: ScreenUtil.r(44); height: width
    onPressed: if (onPressedAction) onPressedAction()
    Rectangle {
        width: root.width; height: root.height; radius: width / 2
        color: root.backgroundColor; border.width: 1; border.color: Theme.border
        AppIcon { anchors.centerIn: parent; width: ScreenUtil.r(root.iconSize); height: width; name: root.icon; color: root.iconColor }
    }
}
