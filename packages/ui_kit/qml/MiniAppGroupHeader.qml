import QtQuick
import Tarvo.UiKit
Rectangle {
    property string label
    width: parent ? parent.width : 0
    implicitHeight: ScreenUtil.r(36)
    color: MiniAppText.groupFill
    Text {
        textFormat: Text.PlainText
        x: ScreenUtil.r(14); anchors.verticalCenter: parent.verticalCenter
        Accessible.role: Accessible.Heading; Accessible.name: text
        text: parent.label; font: MiniAppText.groupLabel(); color: Theme.textTag
    }
    Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: MiniAppText.border }
}
