import QtQuick
import Tarvo.UiKit
Rectangle {
    property string text
    property color backgroundColor: Theme.avatar
    property real size: 40
    property bool square: false
    property real fontSize: 14
    width: ScreenUtil.r(size); height: width
    radius: square ? ScreenUtil.r(12) : width / 2
    color: backgroundColor
    Text { textFormat: Text.PlainText; anchors.centerIn: parent; text: parent.text; color: Theme.textOnAccent; font: TextStyles.black(parent.fontSize) }
}
