import QtQuick
import Tarvo.UiKit
// One reply in a post card: avatar, bold name with its time, and the preview text: shortened to
// `lines` under the newest-reply summary, whole and selectable when `lines` is 0 (an inline reply).
// What the owner puts in it (a reply's own items) goes under the name line, beside the avatar.
Row {
    id: line
    property var reply: null
    property string timePattern: "HH:mm"
    property int lines: 2
    property bool showText: true
    default property alias items: itemsColumn.data
    spacing: 10
    readonly property string name: reply ? reply.senderName.trim() : ""
    readonly property bool hasTime: line.reply !== null && !isNaN(line.reply.sentAt.getTime())
    UserAvatarWidget { size: 36; name: line.name.length > 0 ? line.name : "?"; photoUrl: line.reply ? line.reply.senderPhotoUrl : "" }
    Column {
        width: line.width - 46
        Row {
            width: parent.width
            spacing: 8
            Text {
                objectName: "replyLineName"
                textFormat: Text.PlainText
                width: Math.min(implicitWidth, parent.width - (replyTime.visible ? replyTime.implicitWidth + parent.spacing : 0))
                elide: Text.ElideRight
                text: line.name
                color: Theme.chatText; font.pixelSize: 14; font.weight: Font.Bold
            }
            Text {
                id: replyTime
                textFormat: Text.PlainText
                visible: line.hasTime
                text: line.hasTime ? Qt.formatDateTime(line.reply.sentAt, line.timePattern) : ""
                color: Theme.chatText; font.pixelSize: 14
            }
        }
        Text {
            textFormat: Text.PlainText
            visible: line.showText && line.lines > 0
            width: parent.width; text: line.reply ? line.reply.text : ""; wrapMode: Text.Wrap
            maximumLineCount: Math.max(1, line.lines); elide: Text.ElideRight
            color: Theme.textSecondary; font.pixelSize: 14
        }
        TextEdit {
            objectName: "replyLineText"
            visible: line.showText && line.lines === 0
            width: parent.width
            textFormat: TextEdit.PlainText
            text: line.reply ? line.reply.text : ""
            wrapMode: TextEdit.Wrap
            readOnly: true
            selectByMouse: true
            selectionColor: Theme.accent
            selectedTextColor: Theme.textOnAccent
            color: Theme.textSecondary; font.pixelSize: 14
        }
        Column { id: itemsColumn; objectName: "replyLineItems"; width: parent.width }
    }
}
