import QtQuick
import Tarvo.UiKit
Item {
    property color color: Theme.textTag
    width: ScreenUtil.r(20); height: width + ScreenUtil.r(1)
    Rectangle { y: ScreenUtil.r(1); width: parent.width; height: width; radius: width / 2; color: Theme.transparent; border.width: ScreenUtil.r(2); border.color: parent.color }
}
