import QtQuick
import Tarvo.UiKit
Item {
    id: box
    property real cornerRadius: 14
    property color dashColor: MiniAppText.emptyDash
    property color fillColor: Theme.transparent
    default property alias content: holder.data
    width: parent ? parent.width : implicitWidth
    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height
    DashedBorderPainter { objectName: "dashedBorder"; anchors.fill: parent; dashColor: box.dashColor; radius: ScreenUtil.r(box.cornerRadius); fillColor: box.fillColor }
    Item { id: holder; width: box.width; height: box.height }
}
