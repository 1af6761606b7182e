import QtQuick
import Tarvo.UiKit
import Tarvo.Hrm
// A filled button across the width, 48 high, with an optional icon before and after its label;
// grey and inert while disabled; while busy a small spinner stands in place of its content.
Rectangle {
    id: button
    property string label
    property string icon
    property string trailingIcon
    property color fill: HrmColors.dark
    property bool outlined: false
    property bool busy: false
    signal tapped()
    readonly property color ink: outlined ? (enabled ? fill : HrmColors.grey) : (enabled ? HrmColors.white : HrmColors.grey)
    width: parent ? parent.width : 300; height: ScreenUtil.r(48)
    radius: ScreenUtil.r(14)
    color: outlined ? HrmColors.card : (enabled ? fill : HrmColors.disabled)
    border.width: outlined ? 1 : 0
    border.color: enabled ? fill : HrmColors.border
    readonly property real iconsWidth: (icon.length > 0 ? ScreenUtil.r(24) : 0) + (trailingIcon.length > 0 ? ScreenUtil.r(24) : 0)
    Row {
        visible: !button.busy
        anchors.centerIn: parent
        spacing: ScreenUtil.r(6)
        AppIcon { visible: button.icon.length > 0; width: ScreenUtil.r(18); height: width; name: button.icon; color: button.ink; anchors.verticalCenter: parent.verticalCenter }
        Text {
            textFormat: Text.PlainText
            width: Math.min(implicitWidth, button.width - ScreenUtil.r(24) - button.iconsWidth)
            horizontalAlignment: Text.AlignHCenter; elide: Text.ElideRight; maximumLineCount: 1
            text: button.label; font: TextStyles.bold(15)
            color: button.ink
            anchors.verticalCenter: parent.verticalCenter
        }
        AppIcon { visible: button.trailingIcon.length > 0; width: ScreenUtil.r(18); height: width; name: button.trailingIcon; color: button.ink; anchors.verticalCenter: parent.verticalCenter }
    }
    LoadingIndicatorWidget { visible: button.busy; anchors.centerIn: parent; radius: 9; color: HrmColors.white }
    HrmTapArea { name: button.label; enabled: button.enabled; onTapped: button.tapped() }
}
