import QtQuick
import Tarvo.UiKit
import Tarvo.Crm
// The CRM's green primary button, or its white bordered twin when `outlined`.
Rectangle {
    id: button
    property string label
    property bool outlined: false
    property bool busy: false
    // An icon before the label, in the label's colour; none when empty.
    property string icon
    signal tapped()
    height: ScreenUtil.r(40); width: content.implicitWidth + ScreenUtil.r(32); radius: ScreenUtil.r(10)
    color: outlined ? Theme.surface : CrmColors.accent
    opacity: enabled ? 1 : 0.6
    border.width: outlined ? 1 : 0; border.color: CrmColors.border
    Row {
        id: content
        visible: !button.busy; anchors.centerIn: parent; spacing: ScreenUtil.r(6)
        AppIcon { visible: button.icon.length > 0; anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(16); height: width; name: button.icon; color: text.color }
        Text { id: text; anchors.verticalCenter: parent.verticalCenter; text: button.label; textFormat: Text.PlainText; font: MiniAppText.small(700); color: button.outlined ? CrmColors.dark : Theme.textOnAccent }
    }
    LoadingIndicatorWidget { visible: button.busy; anchors.centerIn: parent; radius: ScreenUtil.r(8); color: Theme.textOnAccent }
    CrmTapArea { name: button.label; enabled: button.enabled && !button.busy; onTapped: button.tapped() }
}
