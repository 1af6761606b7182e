import QtQuick
import Tarvo.UiKit
import Tarvo.Crm
// A status marker: a ring 1.5 wide in the colour around a dot of the same colour, 0.3 of the size.
Rectangle {
    id: icon
    property real size: 16
    property color tint: CrmColors.fallback
    width: ScreenUtil.r(size); height: width; radius: width / 2
    color: Theme.transparent
    border.width: 1.5; border.color: tint
    Rectangle { anchors.centerIn: parent; width: parent.width * 0.3; height: width; radius: width / 2; color: icon.tint }
}
