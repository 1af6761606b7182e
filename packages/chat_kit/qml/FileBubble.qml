import QtQuick
import Tarvo.UiKit
// A document: the icon in an accent circle beside the file's name and size, the time line under
// them. Tappable when the owner opens files.
Item {
    id: file
    objectName: "fileBubble"
    property string fileName
    property string sizeText
    property bool isSentByMe: false
    property bool peopleChat: true
    property var metadata: ({})
    property string timeText
    property string status
    property var openAction: null
    implicitWidth: frame.width
    implicitHeight: frame.height
    // Assistive technology reads a document row as its file name and size.
    Accessible.role: Accessible.StaticText
    Accessible.name: fileName
    Accessible.description: sizeText
    readonly property color metaColor: isSentByMe ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.8) : Theme.chatMetaOther
    Item {
        id: frame
        width: body.width + 24
        height: body.height + 20
        ChatBubble {
            visible: file.peopleChat
            anchors.fill: parent
            isSentByMe: file.isSentByMe
        }
        Rectangle {
            visible: !file.peopleChat
            anchors.fill: parent
            radius: 14
            color: file.isSentByMe ? Qt.tint(Theme.backgroundConversation, Qt.rgba(Theme.accentTeal.r, Theme.accentTeal.g, Theme.accentTeal.b, 0.1)) : Theme.surface
            border.color: file.isSentByMe ? Theme.transparent : Theme.border
        }
        Column {
            id: body
            x: 12; y: 10
            spacing: 4
            Row {
                spacing: 10
                Rectangle {
                    width: 40; height: 40; radius: 20; color: Theme.accent
                    AppIcon { anchors.centerIn: parent; width: 20; height: 20; name: "documentText"; color: Theme.textOnAccent }
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    Text { textFormat: Text.PlainText; objectName: "fileName"; width: Math.min(implicitWidth, ScreenUtil.w(170)); text: file.fileName; elide: Text.ElideRight; font.pixelSize: 14; font.weight: Font.DemiBold; color: Theme.chatText }
                    Text { textFormat: Text.PlainText; objectName: "fileSize"; text: file.sizeText; font.pixelSize: 12; color: Theme.textSecondary }
                }
            }
            MessageMeta {
                anchors.right: parent.right
                metadata: file.metadata; timeText: file.timeText; isSentByMe: file.isSentByMe; status: file.status
                color: file.peopleChat ? file.metaColor : Qt.rgba(Theme.chatText.r, Theme.chatText.g, Theme.chatText.b, 0.6)
                colorGiven: file.peopleChat
            }
        }
        TapHandler { enabled: file.openAction !== null; onTapped: file.openAction() }
        HoverHandler { enabled: file.openAction !== null; cursorShape: Qt.PointingHandCursor }
    }
}
