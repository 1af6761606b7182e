import QtQuick
import Tarvo.UiKit
import Tarvo.Crm
// The CRM's green primary button, or its white bordered twin when `outlined`.
Rectangle {
    id: button
    property string label
    property bool outlined: false
    property bool busy: false
    signal tapped()
    height: ScreenUtil.r(40); width: text.implicitWidth + ScreenUtil.r(32); radius: ScreenUtil.r(10)
    color: outlined ? Theme.surface : CrmColors.accent
    opacity: enabled ? 1 : 0.6
    border.width: outlined ? 1 : 0; border.color: CrmColors.border
    Text { id: text; visible: !button.busy; anchors.centerIn: parent; text: button.label; textFormat: Text.PlainText; font: MiniAppText.small(700); color: button.outlined ? CrmColors.dark : Theme.textOnAccent }
    LoadingIndicatorWidget { visible: button.busy; anchors.centerIn: parent; radius: ScreenUtil.r(8); color: Theme.textOnAccent }
    CrmTapArea { name: button.label; enabled: button.enabled && !button.busy; onTapped: button.tapped() }
}
