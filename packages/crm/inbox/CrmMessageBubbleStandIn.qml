import QtQuick
import Tarvo.UiKit
import Tarvo.Crm
// A plain message bubble until the inbox's own bubble joins: author, text (escaped, "**" bold),
// an attachment that opens over http(s) only, and the time. Outbound messages sit on the right.
Item {
    id: root
    property var message: ({})
    signal openAttachment(string url)
    readonly property bool outbound: message.outbound === true
    height: bubble.height + ScreenUtil.r(4)
    Rectangle {
        id: bubble
        x: root.outbound ? root.width - width - ScreenUtil.r(16) : ScreenUtil.r(16)
        width: Math.min(root.width * 0.8, Math.max(content.implicitWidth, timeText.implicitWidth) + ScreenUtil.r(24))
        height: content.height + ScreenUtil.r(20)
        radius: ScreenUtil.r(14)
        color: root.outbound ? CrmColors.chipFill : Theme.surface
        border.width: 1; border.color: CrmColors.border
        Column {
            id: content
            x: ScreenUtil.r(12); y: ScreenUtil.r(10); width: bubble.width - 2 * ScreenUtil.r(12)
            spacing: ScreenUtil.r(4)
            Text { visible: (root.message.author || "").length > 0; text: root.message.author || ""; textFormat: Text.PlainText; font: MiniAppText.tiny(700); color: MiniAppText.grey }
            Text { objectName: "crmMessageText"; width: parent.width; text: root.message.text || ""; textFormat: Text.StyledText; wrapMode: Text.Wrap; font: MiniAppText.small(); color: MiniAppText.dark }
            Text {
                visible: (root.message.attachment || "").length > 0
                text: root.message.attachment || ""; textFormat: Text.PlainText
                font: MiniAppText.small(600); color: CrmColors.blue
                CrmTapArea { visible: (root.message.attachmentUrl || "").length > 0; name: root.message.attachment || ""; onTapped: root.openAttachment(root.message.attachmentUrl) }
            }
            Text { id: timeText; anchors.right: parent.right; text: root.message.time || ""; font: MiniAppText.tiny(); color: root.message.failed ? CrmColors.red : MiniAppText.grey }
        }
    }
}
