import QtQuick
import Tarvo.UiKit
// A video: its thumbnail (or a dark fill with the file's name) under a play mark; a tap opens it.
Column {
    id: video
    objectName: "videoBubble"
    property string thumbnail
    property string fileName
    property bool isSentByMe: false
    property var metadata: ({})
    property string timeText
    property string status
    property var openAction: null
    spacing: 4
    Rectangle {
        width: ScreenUtil.w(240); height: ScreenUtil.h(160)
        radius: 12
        clip: true
        color: Theme.contrastFill
        border.color: Theme.border
        ChatPicture { anchors.fill: parent; visible: video.thumbnail.length > 0; source: video.thumbnail; radius: 12 }
        Rectangle {
            anchors.centerIn: parent
            width: 44; height: 44; radius: 22; color: Theme.scrim
            AppIcon { anchors.centerIn: parent; width: 20; height: 20; name: "voicePlay" }
        }
        Text {
            textFormat: Text.PlainText
            visible: video.thumbnail.length === 0
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 8 }
            text: video.fileName; color: Theme.textOnAccent; elide: Text.ElideRight; font.pixelSize: 12
        }
        TapHandler { enabled: video.openAction !== null; onTapped: video.openAction() }
        HoverHandler { enabled: video.openAction !== null; cursorShape: Qt.PointingHandCursor }
    }
    MessageMeta {
        anchors.right: video.isSentByMe ? parent.right : undefined
        metadata: video.metadata; timeText: video.timeText; isSentByMe: video.isSentByMe; status: video.status
    }
}
