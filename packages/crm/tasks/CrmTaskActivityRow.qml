import QtQuick
import Tarvo.UiKit
import Tarvo.Crm
// An activity entry: its icon on a grey badge, the text, and its time when it has one.
Item {
    id: row
    property var entry: ({})
    height: Math.max(badge.height, label.height)
    Rectangle {
        id: badge
        width: ScreenUtil.r(28); height: width; radius: width / 2; color: CrmColors.paleGrey
        AppIcon { anchors.centerIn: parent; width: ScreenUtil.r(14); height: width; name: row.entry.icon || ""; color: MiniAppText.grey }
    }
    Text {
        id: label
        anchors.left: badge.right; anchors.leftMargin: ScreenUtil.r(10); anchors.right: when.left; anchors.rightMargin: ScreenUtil.r(8)
        y: ScreenUtil.r(5)
        text: row.entry.text || ""; textFormat: Text.PlainText; wrapMode: Text.Wrap
        font: MiniAppText.small(); color: MiniAppText.dark
    }
    Text { id: when; textFormat: Text.PlainText; anchors.right: parent.right; y: ScreenUtil.r(6); text: row.entry.when || ""; font: MiniAppText.tiny(); color: MiniAppText.grey }
}
