import QtQuick
import Tarvo.UiKit
import Tarvo.Hrm
// A text button in the mini-apps' green.
Item {
    id: button
    property string label
    signal tapped()
    width: text.implicitWidth + ScreenUtil.r(20); height: ScreenUtil.r(36)
    Text { id: text; textFormat: Text.PlainText; anchors.centerIn: parent; text: button.label; font: MiniAppText.small(700); color: HrmColors.green }
    HrmTapArea { name: button.label; onTapped: button.tapped() }
}
