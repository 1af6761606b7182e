import QtQuick
import Tarvo.UiKit
import Tarvo.Hrm
// A filter pill: at most 200 wide, the label on one line with optional icons before and after;
// green while active. The whole chip is the tap target.
Rectangle {
    id: chip
    property string label
    property bool active: false
    property string icon
    property string trailingIcon
    signal tapped()
    readonly property color ink: active ? HrmColors.chipActiveText : HrmColors.dark
    width: Math.min(row.implicitWidth + ScreenUtil.r(24), ScreenUtil.r(200))
    height: ScreenUtil.r(34)
    radius: height / 2
    color: active ? HrmColors.chipActive : HrmColors.card
    border.width: 1
    border.color: active ? HrmColors.chipActiveBorder : HrmColors.border
    Row {
        id: row
        x: ScreenUtil.r(12); anchors.verticalCenter: parent.verticalCenter
        spacing: ScreenUtil.r(6)
        AppIcon { visible: chip.icon.length > 0; width: ScreenUtil.r(16); height: width; name: chip.icon; color: chip.ink; anchors.verticalCenter: parent.verticalCenter }
        Text {
            textFormat: Text.PlainText
            objectName: "hrmFilterChipLabel"
            width: Math.min(implicitWidth, ScreenUtil.r(200) - ScreenUtil.r(24) - (chip.icon.length > 0 ? ScreenUtil.r(22) : 0) - (chip.trailingIcon.length > 0 ? ScreenUtil.r(22) : 0))
            text: chip.label; elide: Text.ElideRight; maximumLineCount: 1
            font: MiniAppText.small(600); color: chip.ink
            anchors.verticalCenter: parent.verticalCenter
        }
        AppIcon { visible: chip.trailingIcon.length > 0; width: ScreenUtil.r(16); height: width; name: chip.trailingIcon; color: chip.ink; anchors.verticalCenter: parent.verticalCenter }
    }
    HrmTapArea { name: chip.label; onTapped: chip.tapped() }
}
