import QtQuick
import Tarvo.UiKit
import Tarvo.Crm
// Looks like an input; a tap opens the comment composer.
Rectangle {
    id: field
    signal tapped()
    height: ScreenUtil.r(40); radius: ScreenUtil.r(10)
    color: CrmColors.columnFill
    border.width: 1; border.color: CrmColors.border
    Row {
        x: ScreenUtil.r(12); anchors.verticalCenter: parent.verticalCenter; spacing: ScreenUtil.r(8)
        AppIcon { anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(14); height: width; name: "edit2"; color: MiniAppText.grey }
        Text { anchors.verticalCenter: parent.verticalCenter; text: "Write a comment"; font: MiniAppText.small(); color: MiniAppText.grey }
    }
    CrmTapArea { name: "Write a comment"; onTapped: field.tapped() }
}
