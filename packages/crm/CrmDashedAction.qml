import QtQuick
import Tarvo.UiKit
import Tarvo.Crm
// A full-width dashed button under a list ("+ Add task"), with an icon before its label when named.
MiniAppDashedBox {
    id: action
    property string label
    // An icon before the label, when named.
    property string icon
    signal tapped()
    width: parent ? parent.width : 0
    height: ScreenUtil.r(44)
    Row {
        anchors.centerIn: parent; spacing: ScreenUtil.r(6)
        AppIcon { visible: action.icon.length > 0; anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(16); height: width; name: action.icon; color: CrmColors.accent }
        Text { anchors.verticalCenter: parent.verticalCenter; textFormat: Text.PlainText; text: action.label; font: MiniAppText.small(700); color: CrmColors.accent }
    }
    CrmTapArea { name: action.label; onTapped: action.tapped() }
}
