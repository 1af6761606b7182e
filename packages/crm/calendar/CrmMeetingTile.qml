import QtQuick
import Tarvo.UiKit
import Tarvo.Crm
// A tile of the form's "When" card: an icon and a fixed text.
Rectangle {
    property string icon
    property string text
    height: ScreenUtil.r(44); radius: ScreenUtil.r(12)
    color: Theme.surface
    border.width: 1; border.color: CrmColors.border
    Row {
        x: ScreenUtil.r(12); anchors.verticalCenter: parent.verticalCenter; spacing: ScreenUtil.r(8)
        AppIcon { anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(16); height: width; name: parent.parent.icon; color: MiniAppText.grey }
        Text { textFormat: Text.PlainText; anchors.verticalCenter: parent.verticalCenter; text: parent.parent.text; font: MiniAppText.small(600); color: MiniAppText.dark }
    }
}
