import QtQuick
import Tarvo.UiKit
import Tarvo.Crm
// A row of the task's fields card: an icon, the label in a fixed column, then the value control.
Item {
    id: row
    property string label
    property string icon
    property string accessibleName: label
    property bool last: false
    property bool tappable: true
    default property alias value: holder.data
    signal tapped()
    width: parent ? parent.width : 0
    height: Math.max(ScreenUtil.r(48), holder.childrenRect.height + ScreenUtil.r(20))
    AppIcon { id: glyph; x: ScreenUtil.r(14); anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(16); height: width; name: row.icon; color: MiniAppText.grey }
    Text { id: name; textFormat: Text.PlainText; anchors.left: glyph.right; anchors.leftMargin: ScreenUtil.r(10); anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(92); text: row.label; font: MiniAppText.small(); color: MiniAppText.grey }
    Item {
        id: holder
        anchors.left: name.right; anchors.right: parent.right; anchors.rightMargin: ScreenUtil.r(14)
        anchors.verticalCenter: parent.verticalCenter
        height: childrenRect.height
    }
    CrmTapArea { visible: row.tappable; anchors.fill: holder; name: row.accessibleName; onTapped: row.tapped() }
    Rectangle { visible: !row.last; anchors.bottom: parent.bottom; x: ScreenUtil.r(14); width: parent.width - x; height: 1; color: CrmColors.border }
}
