import QtQuick
import Tarvo.UiKit
import Tarvo.ChatKit
// A text in the people style: one to three emoji alone stand large without a bubble; any other
// text sits in a `ChatBubble` with the sender's name (first of a group), the quote, and the time
// inside the bubble's bottom right corner, never over the text.
Item {
    id: people
    objectName: "peopleTextBubble"
    property var row: ChatKit.emptyRow
    property var chat
    property bool showTail: false
    property bool firstOfGroup: true
    property real maxWidth: 300
    readonly property bool mine: row.isMine
    readonly property var reactions: row.reactions
    readonly property bool hasReactions: reactions.length > 0
    readonly property bool hasQuote: !!row.replyTo || !!row.forwarded
    readonly property string senderName: !mine && firstOfGroup && !row.textJoinsPrevious && chat.senderNameOf ? (chat.senderNameOf(row) || "") : ""
    readonly property color metaColor: mine ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.8) : Theme.chatMetaOther
    implicitWidth: row.jumboSize > 0 ? jumbo.implicitWidth : bubble.width
    implicitHeight: row.jumboSize > 0 ? jumbo.implicitHeight : bubble.height

    // Built only for the few messages of one to three emoji.
    Loader {
        id: jumbo
        active: people.row.jumboSize > 0
        visible: active
        sourceComponent: jumboComponent
    }
    Component {
      id: jumboComponent
      Column {
        spacing: 4
        Text { textFormat: Text.PlainText; visible: people.senderName.length > 0; text: people.senderName; font.pixelSize: 13; font.weight: Font.DemiBold; color: FormKit.colorForString(people.senderName) }
        EmojiText { objectName: "jumboText"; text: people.row.text.trim(); pixelSize: people.row.jumboSize }
        Rectangle {
            anchors.right: people.mine ? parent.right : undefined
            width: jumboMeta.implicitWidth + 12; height: jumboMeta.implicitHeight + 4; radius: height / 2
            color: Theme.scrim
            MessageMeta { id: jumboMeta; anchors.centerIn: parent; metadata: people.row.metadata; timeText: people.row.timeText; isSentByMe: people.mine; status: people.row.status; color: Theme.textOnAccent; colorGiven: true }
        }
        ReactionsRow { width: people.maxWidth; rowKey: people.row.rowId; reactions: people.reactions; alignEnd: people.mine; tapAction: people.chat.reactionTapFor(people.row) }
      }
    }
    ChatBubble {
        id: bubble
        visible: people.row.jumboSize === 0
        enabled: visible
        isSentByMe: people.mine
        showTail: people.showTail
        joinsPrevious: people.row.textJoinsPrevious
        joinsNext: people.row.textJoinsNext
        readonly property real contentWidth: Math.min(people.maxWidth - 24,
            Math.max(message.implicitWidth, nameLine.visible ? nameLine.implicitWidth : 0,
                     people.hasQuote ? 180 : 0, people.hasReactions ? reactionsLine.implicitWidth : 0))
        width: contentWidth + 24
        height: body.height + 20
        Column {
            id: body
            width: bubble.contentWidth
            spacing: 4
            Text {
                id: nameLine
                textFormat: Text.PlainText
                objectName: "bubbleName"
                visible: people.senderName.length > 0
                width: parent.width; text: people.senderName; elide: Text.ElideRight
                font.pixelSize: 13; font.weight: Font.DemiBold; color: FormKit.colorForString(people.senderName)
            }
            Loader {
                active: people.hasQuote
                visible: active
                width: parent.width
                sourceComponent: QuoteBlock { width: parent ? parent.width : 0; forwarded: people.row.forwarded; replyTo: people.row.replyTo; quoteTapAction: people.chat.quoteTapAction }
            }
            Item {
                width: parent.width
                height: message.height
                MessageText {
                    id: message
                    width: parent.width
                    mentionTapAction: people.chat.mentionTapAction
                    selectable: people.chat.isDesktop
                    // An invisible copy of the time line keeps the end of the last line free. It
                    // ends in a word joiner: a line's trailing spaces take no width when laid out.
                    readonly property string spacer: people.hasReactions ? "" : "\u2007".repeat(people.row.timeText.length + (people.mine ? 4 : 1) + (people.row.metadata.pinned ? 2 : 0) + (people.row.metadata.edited ? 2 : 0)) + "\u2060"
                    html: people.row.html + (spacer.length > 0 ? "<span style=\"white-space:pre\">" + spacer + "</span>" : "")
                }
                MessageMeta {
                    visible: !people.hasReactions
                    anchors { right: parent.right; bottom: parent.bottom; bottomMargin: 2 }
                    metadata: people.row.metadata; timeText: people.row.timeText; isSentByMe: people.mine; status: people.row.status
                    color: people.metaColor; colorGiven: true
                }
            }
            // Built only for the messages that have reactions.
            Loader {
                id: reactionsLine
                active: people.hasReactions
                visible: active
                width: parent.width
                sourceComponent: Item {
                    implicitWidth: chips.implicitWidth + lineMeta.implicitWidth + 12
                    height: Math.max(chips.height, lineMeta.height)
                    ReactionsRow { id: chips; width: parent.width - lineMeta.width - 8; rowKey: people.row.rowId; reactions: people.reactions; tapAction: people.chat.reactionTapFor(people.row) }
                    MessageMeta { id: lineMeta; anchors { right: parent.right; bottom: parent.bottom } metadata: people.row.metadata; timeText: people.row.timeText; isSentByMe: people.mine; status: people.row.status; color: people.metaColor; colorGiven: true }
                }
            }
        }
    }
}
