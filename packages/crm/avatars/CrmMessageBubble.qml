import QtQuick
import Tarvo.UiKit
import Tarvo.Crm
// One inbox message: outgoing on the right in green, incoming on the left in white with a border;
// a deleted note, a picture, a file card or the text (with its bold spans), and the line under it.
// `message` is the map of CrmAvatars' bubble values.
Item {
    id: root
    objectName: "crmMessageBubble"
    property var message: ({})
    property real maxWidth: 320
    readonly property bool outgoing: message.outgoing === true
    readonly property real pad: ScreenUtil.r(10)
    readonly property real imageWidth: Math.min(maxWidth - 6, 240)
    width: parent ? parent.width : maxWidth
    height: column.height

    Column {
        id: column
        anchors.right: root.outgoing ? parent.right : undefined
        anchors.left: root.outgoing ? undefined : parent.left
        spacing: ScreenUtil.r(4)
        Item {
            id: bubble
            anchors.right: root.outgoing ? parent.right : undefined
            width: Math.min(root.maxWidth, content.width + 2 * root.pad)
            height: content.height + 2 * root.pad
            CrmCornerShape {
                anchors.fill: parent
                topLeft: root.outgoing ? 14 : 4
                topRight: root.outgoing ? 4 : 14
                bottomLeft: 14; bottomRight: 14
                fill: root.outgoing ? CrmAvatars.outgoingFill : Theme.surface
                stroke: CrmColors.border
                strokeWidth: root.outgoing ? 0 : 1
            }
            Column {
                id: content
                x: root.pad; y: root.pad
                spacing: ScreenUtil.r(6)
                // A note: deleted, or a message with neither text nor attachment.
                Row {
                    objectName: "crmBubbleNote"
                    visible: root.message.content === "note"
                    spacing: ScreenUtil.r(6)
                    AppIcon { width: ScreenUtil.r(15); height: width; name: root.message.noteIcon || ""; color: CrmColors.grey }
                    Text { text: root.message.noteText || ""; textFormat: Text.PlainText; font.italic: true; font.pixelSize: ScreenUtil.r(14); color: CrmColors.grey }
                }
                Item {
                    objectName: "crmBubbleImage"
                    visible: root.message.content === "image"
                    width: visible ? root.imageWidth : 0
                    height: visible ? root.imageWidth / (root.message.imageRatio || 1.3333) : 0
                    // Until the picture shows, and when it cannot be, a grey broken-picture icon.
                    AppIcon { anchors.centerIn: parent; visible: !picture.ready; width: 34; height: 34; name: "placeholderImageIcon"; color: CrmColors.grey }
                    // Rounded as the bubble is, with the sharper corner on the sender's side.
                    RoundPhoto {
                        id: picture
                        objectName: "crmBubblePicture"
                        anchors.fill: parent
                        radius: 11
                        topLeftRadius: root.outgoing ? 11 : 2
                        topRightRadius: root.outgoing ? 2 : 11
                        address: parent.visible ? CrmAvatars.photoAddress(root.message.imageUrl || "") : ""
                    }
                    CrmTapArea { name: root.message.fileTitle || ""; onTapped: CrmAvatars.openImage(root.message.imageUrl, root.message.fileTitle, root.message.fileAddress) }
                }
                Item {
                    objectName: "crmBubbleFile"
                    visible: root.message.content === "file"
                    width: visible ? Math.min(root.maxWidth - 2 * root.pad, ScreenUtil.r(240)) : 0
                    height: visible ? ScreenUtil.r(40) : 0
                    Rectangle {
                        id: fileSquare
                        width: ScreenUtil.r(40); height: width; radius: ScreenUtil.r(10)
                        color: root.outgoing ? CrmAvatars.fileCardOutgoing : CrmAvatars.fileCardIncoming
                        AppIcon { anchors.centerIn: parent; width: ScreenUtil.r(20); height: width; name: root.message.fileIcon || "documentText"; color: root.outgoing ? CrmAvatars.outgoingText : CrmColors.grey }
                    }
                    Column {
                        x: fileSquare.width + ScreenUtil.r(10); width: parent.width - x
                        anchors.verticalCenter: parent.verticalCenter
                        Text { width: parent.width; text: root.message.fileTitle || ""; textFormat: Text.PlainText; font.bold: true; font.pixelSize: ScreenUtil.r(14); maximumLineCount: 2; wrapMode: Text.Wrap; elide: Text.ElideRight; color: root.outgoing ? CrmAvatars.outgoingText : CrmAvatars.incomingText }
                        Text { visible: text.length > 0; text: root.message.fileDetail || ""; textFormat: Text.PlainText; font: MiniAppText.small(); color: CrmColors.grey }
                    }
                    CrmTapArea { enabled: (root.message.fileAddress || "").length > 0; name: root.message.fileTitle || ""; onTapped: CrmNav.join(root.message.fileAddress) }
                }
                // The text, selectable; "**" spans in bold, made as plain runs, never as markup.
                Flow {
                    objectName: "crmBubbleText"
                    visible: root.message.showText === true
                    // Read out as one text, whatever runs it is drawn in.
                    Accessible.role: Accessible.StaticText
                    Accessible.name: (root.message.runs || []).map(run => run.text).join("")
                    width: Math.min(root.maxWidth - 2 * root.pad, implicitTextWidth.advanceWidth + 2)
                    TextMetrics { id: implicitTextWidth; font.pixelSize: ScreenUtil.r(14); text: root.message.text || "" }
                    Repeater {
                        model: root.message.showText ? root.message.runs : []
                        TextEdit {
                            required property var modelData
                            width: Math.min(implicitWidth, root.maxWidth - 2 * root.pad)
                            readOnly: true; selectByMouse: true; wrapMode: TextEdit.Wrap
                            textFormat: TextEdit.PlainText
                            text: modelData.text
                            font.pixelSize: ScreenUtil.r(14); font.bold: modelData.bold
                            color: root.outgoing ? CrmAvatars.outgoingText : CrmAvatars.incomingText
                        }
                    }
                }
            }
        }
        Row {
            objectName: "crmBubbleMeta"
            anchors.right: root.outgoing ? parent.right : undefined
            spacing: ScreenUtil.r(6)
            Rectangle {
                visible: root.message.automation === true
                width: chipText.width + ScreenUtil.r(10); height: chipText.height + ScreenUtil.r(2); radius: height / 2
                color: MiniAppTints.violet.background
                Text { id: chipText; textFormat: Text.PlainText; anchors.centerIn: parent; text: root.message.automationLabel || ""; font.pixelSize: ScreenUtil.r(10); color: MiniAppTints.violet.foreground }
            }
            Text { text: root.message.meta || ""; textFormat: Text.PlainText; elide: Text.ElideRight; font.pixelSize: ScreenUtil.r(11); color: CrmColors.grey }
            AppIcon { visible: root.message.failed === true; width: ScreenUtil.r(12); height: width; name: "warning"; color: CrmAvatars.failed }
            Text { textFormat: Text.PlainText; visible: root.message.failed === true; text: root.message.failedText || ""; font.pixelSize: ScreenUtil.r(11); color: CrmAvatars.failed }
        }
    }
}
