import QtQuick
import Tarvo.UiKit
import Tarvo.Crm
// One inbox conversation: avatar, title and time, the preview and the unread badge.
Item {
    id: root
    property var row: ({})
    readonly property bool unread: (row.unread || 0) > 0
    signal tapped()
    height: ScreenUtil.r(72)
    Rectangle { anchors.fill: parent; color: area.pressed ? CrmColors.paleGrey : Theme.transparent }
    CrmAvatarWithChannel {
        id: avatar
        x: ScreenUtil.r(16); anchors.verticalCenter: parent.verticalCenter
        conversation: root.row.avatar || ({})
    }
    Column {
        anchors.left: avatar.right; anchors.leftMargin: ScreenUtil.r(12); anchors.right: parent.right; anchors.rightMargin: ScreenUtil.r(16)
        anchors.verticalCenter: parent.verticalCenter
        spacing: ScreenUtil.r(4)
        Item {
            width: parent.width; height: title.height
            Text { id: title; anchors.left: parent.left; anchors.right: time.left; anchors.rightMargin: ScreenUtil.r(8); text: root.row.title || ""; textFormat: Text.PlainText; elide: Text.ElideRight; maximumLineCount: 1; font: MiniAppText.rowTitle(root.unread ? 700 : 500); color: MiniAppText.dark }
            Text { id: time; textFormat: Text.PlainText; anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter; text: root.row.time || ""; font: MiniAppText.tiny(root.unread ? 700 : 400); color: root.unread ? CrmColors.accent : MiniAppText.grey }
        }
        Item {
            width: parent.width; height: preview.height
            Text { id: preview; anchors.left: parent.left; anchors.right: badge.visible ? badge.left : parent.right; anchors.rightMargin: ScreenUtil.r(8); text: root.row.preview || ""; textFormat: Text.PlainText; elide: Text.ElideRight; maximumLineCount: 1; font.italic: root.row.deleted === true; font.pixelSize: MiniAppText.small().pixelSize; color: root.unread ? MiniAppText.dark : MiniAppText.grey }
            Rectangle {
                id: badge
                objectName: "crmChatUnread"
                visible: root.unread
                anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter
                width: Math.max(height, count.width + ScreenUtil.r(10)); height: ScreenUtil.r(18); radius: height / 2
                color: CrmColors.accent
                Text { id: count; textFormat: Text.PlainText; anchors.centerIn: parent; text: String(root.row.unread || 0); font: MiniAppText.tiny(700); color: Theme.textOnAccent }
            }
        }
    }
    Rectangle { anchors.bottom: parent.bottom; x: ScreenUtil.r(72); width: parent.width - x; height: 1; color: CrmColors.border }
    CrmTapArea { id: area; name: root.row.title || ""; onTapped: root.tapped() }
}
