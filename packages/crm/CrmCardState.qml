import QtQuick
import Tarvo.UiKit
import Tarvo.Crm
// A card's state line under its title while it has no rows: progress, the failure with
// "Try again", or its empty text.
Item {
    id: root
    property var state: ({})
    signal retry()
    width: parent ? parent.width : 0
    visible: state.state !== undefined && state.state !== "rows"
    height: visible ? ScreenUtil.r(state.state === "failed" ? 84 : 64) : 0
    LoadingIndicatorWidget { anchors.centerIn: parent; visible: root.state.state === "loading"; color: CrmColors.accent }
    Column {
        anchors.centerIn: parent
        visible: root.state.state === "failed"
        spacing: ScreenUtil.r(6)
        Text { anchors.horizontalCenter: parent.horizontalCenter; text: "Couldn't load them"; font: MiniAppText.small(); color: MiniAppText.grey }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Try again"; font: MiniAppText.small(700); color: CrmColors.accent
            CrmTapArea { name: "Try again"; onTapped: root.retry() }
        }
    }
    Text {
        textFormat: Text.PlainText
        anchors.centerIn: parent
        visible: root.state.state === "empty"
        text: root.state.emptyText || ""; font: MiniAppText.small(); color: MiniAppText.grey
    }
}
