import QtQuick
import Tarvo.UiKit
import Tarvo.Crm
// A full-width dashed button under a list ("+ Add task").
MiniAppDashedBox {
    id: action
    property string label
    signal tapped()
    width: parent ? parent.width : 0
    height: ScreenUtil.r(44)
    Text { textFormat: Text.PlainText; anchors.centerIn: parent; text: action.label; font: MiniAppText.small(700); color: CrmColors.accent }
    CrmTapArea { name: action.label; onTapped: action.tapped() }
}
