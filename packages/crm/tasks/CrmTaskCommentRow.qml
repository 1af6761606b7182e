import QtQuick
import Tarvo.UiKit
import Tarvo.Crm
// A comment written here: "You", its time, and the text.
Item {
    id: row
    property var comment: ({})
    height: Math.max(avatar.height, texts.height)
    MiniAppAvatar { id: avatar; width: ScreenUtil.r(28); height: width; size: 28; fontSize: 11; text: "Y"; backgroundColor: CrmColors.accent }
    Column {
        id: texts
        anchors.left: avatar.right; anchors.leftMargin: ScreenUtil.r(10); anchors.right: parent.right
        spacing: ScreenUtil.r(2)
        Row {
            spacing: ScreenUtil.r(8)
            Text { text: "You"; font: MiniAppText.small(700); color: MiniAppText.dark }
            Text { textFormat: Text.PlainText; text: row.comment.when || ""; font: MiniAppText.tiny(); color: MiniAppText.grey }
        }
        TextEdit { width: parent.width; readOnly: true; selectByMouse: true; wrapMode: Text.Wrap; textFormat: Text.PlainText; text: row.comment.text || ""; font: MiniAppText.small(); color: MiniAppText.dark }
    }
}
