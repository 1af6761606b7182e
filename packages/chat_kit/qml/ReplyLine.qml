import QtQuick
import Tarvo.UiKit
// One reply in a post card: avatar, bold name with its time, and the preview text.
Row {
    id: line
    property var reply: null
    property string timePattern: "HH:mm"
    property int lines: 2
    property bool showText: true
    spacing: 10
    readonly property string name: reply ? reply.senderName.trim() : ""
    UserAvatarWidget { size: 36; name: line.name.length > 0 ? line.name : "?"; photoUrl: line.reply ? line.reply.senderPhotoUrl : "" }
    Column {
        width: line.width - 46
        Text {
            width: parent.width; elide: Text.ElideRight; textFormat: Text.StyledText; color: Theme.chatText; font.pixelSize: 14
            readonly property bool hasTime: line.reply !== null && !isNaN(line.reply.sentAt.getTime())
            text: "<b>" + line.name.replace(/&/g, "&amp;").replace(/</g, "&lt;") + "</b>"
                  + (hasTime ? "&nbsp;&nbsp;" + Qt.formatDateTime(line.reply.sentAt, line.timePattern) : "")
        }
        Text {
            textFormat: Text.PlainText
            visible: line.showText
            width: parent.width; text: line.reply ? line.reply.text : ""; wrapMode: Text.Wrap
            maximumLineCount: line.lines > 0 ? line.lines : 1000; elide: Text.ElideRight
            color: Theme.textSecondary; font.pixelSize: 14
        }
    }
}
