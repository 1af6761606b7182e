import QtQuick
import Tarvo.UiKit
// The line under a message: pin and pencil marks, the time, and for the member's own messages the
// delivery mark.
Row {
    id: meta
    objectName: "messageMeta"
    property var metadata: ({})
    property string timeText
    property bool isSentByMe: false
    property string status
    property color color: Qt.rgba(Theme.chatText.r, Theme.chatText.g, Theme.chatText.b, 0.6)
    property bool colorGiven: false
    spacing: 3
    Text { visible: meta.metadata && meta.metadata.pinned === true; text: "\u{1F4CC}"; font.pixelSize: 10; color: meta.color }
    Text { visible: meta.metadata && meta.metadata.edited === true; text: "\u270E"; font.pixelSize: 11; color: meta.color }
    Text { objectName: "metaTime"; text: meta.timeText; font.pixelSize: 11; color: meta.color }
    Text {
        objectName: "metaStatus"
        visible: meta.isSentByMe
        text: meta.status === "sending" ? "\u{1F552}" : meta.status === "error" ? "\u24D8"
            : meta.status === "seen" ? "\u2713\u2713" : "\u2713"
        font.pixelSize: meta.status === "sending" ? 10 : 12
        color: meta.status === "error" ? Theme.danger
             : meta.status === "seen" ? (meta.colorGiven ? meta.color : Theme.accent) : meta.color
    }
}
