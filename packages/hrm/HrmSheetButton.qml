import QtQuick
import Tarvo.UiKit
import Tarvo.Hrm
// A filled button across the width, 48 high; grey and inert while disabled.
Rectangle {
    id: button
    property string label
    property color fill: HrmColors.dark
    property bool outlined: false
    property bool busy: false
    signal tapped()
    width: parent ? parent.width : 300; height: ScreenUtil.r(48)
    radius: ScreenUtil.r(14)
    color: outlined ? HrmColors.card : (enabled ? fill : HrmColors.disabled)
    border.width: outlined ? 1 : 0
    border.color: enabled ? fill : HrmColors.border
    Text {
        textFormat: Text.PlainText
        visible: !button.busy
        anchors.centerIn: parent; width: parent.width - ScreenUtil.r(24)
        horizontalAlignment: Text.AlignHCenter; elide: Text.ElideRight
        text: button.label; font: TextStyles.bold(15)
        color: button.outlined ? (button.enabled ? button.fill : HrmColors.grey) : (button.enabled ? HrmColors.white : HrmColors.grey)
    }
    LoadingIndicatorWidget { visible: button.busy; anchors.centerIn: parent; radius: 9; color: HrmColors.white }
    HrmTapArea { name: button.label; enabled: button.enabled; onTapped: button.tapped() }
}
