import QtQuick
import Tarvo.UiKit
import Tarvo.Desktop
import Tarvo.ChatKit
// A picture message in the people style: one picture (or the grid of several) with the time on a
// dark pill over its corner, or, with a caption, inside a bubble with the caption under it.
// Fitted (a post's body): one picture at its own aspect ratio within the box, or the grid, with
// the caption under it and no time.
Item {
    id: image
    objectName: "peopleImage"
    property var row: ChatKit.emptyRow
    property var chat
    property real boxWidth: ScreenUtil.w(220)
    property real boxHeight: ScreenUtil.h(220)
    property bool fitted: false
    // How wide a fitted picture's caption runs (a reply's caption takes the reply's width).
    property real captionWidth: boxWidth
    readonly property bool mine: row.isMine
    readonly property string caption: row.text.trim()
    readonly property bool grid: row.imageSources.length > 1
    implicitWidth: fitted ? fittedColumn.width : caption.length > 0 ? bubble.width : picture.width
    implicitHeight: fitted ? fittedColumn.height : caption.length > 0 ? bubble.height : picture.height
    readonly property color frameColor: image.chat && image.chat.isDesktop ? Theme.borderSoft : Theme.border
    function openPicture() {
        Router.openGallery([{ id: "hero_img_" + image.row.rowId, url: image.row.source }], 0)
    }

    Component {
        id: pictureComponent
        Item {
            width: image.boxWidth; height: image.boxHeight
            ImageGrid { visible: image.grid; sources: image.row.imageSources; heroPrefix: "hero_img_" + image.row.rowId; gridWidth: image.boxWidth; gridHeight: image.boxHeight }
            ChatPicture {
                visible: !image.grid
                anchors.fill: parent
                radius: ScreenUtil.r(image.caption.length > 0 ? 14 : 12)
                source: image.row.source
                heroTag: "hero_img_" + image.row.rowId
                tapAction: () => image.openPicture()
            }
            Rectangle { anchors.fill: parent; radius: 12; color: Theme.transparent; border.color: image.frameColor }
        }
    }
    Column {
        id: fittedColumn
        visible: image.fitted
        spacing: 6
        FittedPicture {
            visible: !image.grid && image.row.source.length > 0
            source: visible ? image.row.source : ""
            maxWidth: image.boxWidth
            maxHeight: image.boxHeight
            borderColor: image.frameColor
            radius: 12
            heroTag: "hero_img_" + image.row.rowId
            tapAction: () => image.openPicture()
        }
        Loader { active: image.fitted && (image.grid || image.row.source.length === 0); visible: active; sourceComponent: pictureComponent }
        MessageText {
            visible: image.caption.length > 0
            width: image.captionWidth
            // A screen reader meets the caption under the picture as the text it is.
            Accessible.role: Accessible.StaticText
            Accessible.name: image.caption
            html: image.row.html
            mentionTapAction: image.chat ? image.chat.mentionTapAction : null
        }
    }
    Item {
        id: picture
        visible: !image.fitted && image.caption.length === 0
        width: image.boxWidth; height: image.boxHeight
        Loader { active: !image.fitted && image.caption.length === 0; sourceComponent: pictureComponent }
        Rectangle {
            anchors { right: parent.right; bottom: parent.bottom; margins: 8 }
            width: overMeta.implicitWidth + 12; height: overMeta.implicitHeight + 4; radius: height / 2
            color: Theme.scrim
            MessageMeta { id: overMeta; anchors.centerIn: parent; metadata: image.row.metadata; timeText: image.row.timeText; isSentByMe: image.mine; status: image.row.status; color: Theme.textOnAccent; colorGiven: true }
        }
    }
    ChatBubble {
        id: bubble
        visible: !image.fitted && image.caption.length > 0
        isSentByMe: image.mine
        showTail: !image.chat.isDesktop
        width: image.boxWidth + 24
        height: captionColumn.height + 20
        Column {
            id: captionColumn
            spacing: 6
            Loader { active: !image.fitted && image.caption.length > 0; sourceComponent: pictureComponent }
            Item {
                width: image.boxWidth; height: captionText.height
                MessageText {
                    id: captionText
                    width: parent.width
                    html: image.row.html + "<span style=\"white-space:pre\">" + "\u2007".repeat(image.row.timeText.length + (image.mine ? 4 : 1)) + "\u2060</span>"
                    mentionTapAction: image.chat.mentionTapAction
                    selectable: image.chat.isDesktop
                }
                MessageMeta {
                    anchors { right: parent.right; bottom: parent.bottom }
                    metadata: image.row.metadata; timeText: image.row.timeText; isSentByMe: image.mine; status: image.row.status
                    color: image.mine ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.8) : Theme.chatMetaOther; colorGiven: true
                }
            }
        }
    }
}
