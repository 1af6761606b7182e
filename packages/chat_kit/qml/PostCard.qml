import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.Localization
// A channel post: author, subject, body (eight lines until "see more"), reactions, and the reply
// area: the newest reply and a button that opens the thread, or (when the owner sends inline
// replies) the last replies, the earlier ones on demand and a reply composer of its own.
Rectangle {
    id: card
    objectName: "postCard"
    property string postKey             // the post's identity, for the reactions' animations
    property string authorName
    property string authorPhotoUrl
    property date createdAt
    property bool isEdited: false
    property bool isPinned: false
    property string subject
    property Component body: null          // the post's content without a line limit
    property Component clampedBody: null   // the same limited to eight lines
    property string text                   // a text post's text (measured); empty for others
    property bool hasText: text.length > 0
    property var moreAction: null
    property var openThreadAction: null
    property int replyCount: 0
    property var latestReply: null
    property bool unreadReply: false
    property var reactions: []
    property var reactionTapAction: null
    property var sendReplyAction: null     // function(text) → Promise-like {then(ok)} or a boolean
    property string myName
    property string myPhotoUrl
    property var replies: null
    property var requestRepliesAction: null
    property Component replyItem: null  // draws one row of an inline reply (modelData: the row)

    property bool bodyExpanded: false
    property bool earlierExpanded: false
    property bool composerOpen: false
    property bool sending: false
    readonly property bool inlineMode: sendReplyAction !== null
    readonly property string dateText: Qt.formatDateTime(createdAt, "d MMM, HH:mm")

    // The replies the card shows inline, and how many of the thread stay hidden.
    readonly property var allReplies: replies !== null ? replies : (latestReply ? [latestReply] : [])
    readonly property var shownReplies: earlierExpanded || allReplies.length <= 2 ? allReplies : allReplies.slice(allReplies.length - 2)
    readonly property int hiddenCount: replyCount - shownReplies.length

    color: Theme.surface
    radius: 14
    border.width: unreadReply ? 2 : 1
    border.color: unreadReply ? Theme.accent : Theme.border
    implicitHeight: column.height + 2
    implicitWidth: 420
    // A soft shadow just under the card's lower edge.
    SoftShadow { z: -1; target: parent; offsetY: 3; blur: 10; strength: 0.08 }

    function openReply() {
        if (!inlineMode) { if (openThreadAction) openThreadAction(); return }
        composerOpen = true
        Qt.callLater(() => replyField.forceActiveFocus())
    }
    function closeReply() { replyField.text = ""; composerOpen = false }
    function sendReply() {
        const text = replyField.text.trim()
        if (text.length === 0 || sending) return
        sending = true
        const done = (ok) => { sending = false; if (ok) closeReply() }
        const answer = sendReplyAction(text)
        if (answer && typeof answer.then === "function") answer.then(done)
        else done(answer === true)
    }
    function requestReplies() {
        if (inlineMode && replies === null && replyCount !== 0 && requestRepliesAction) Qt.callLater(requestRepliesAction)
    }
    Component.onCompleted: requestReplies()
    // A card reused for another post starts closed and asks for that post's replies.
    onPostKeyChanged: {
        bodyExpanded = false
        earlierExpanded = false
        sending = false
        closeReply()
        requestReplies()
    }
    onRepliesChanged: requestReplies()
    onReplyCountChanged: requestReplies()

    Text { id: probe; textFormat: Text.PlainText; visible: false; width: column.width - 28; wrapMode: Text.Wrap; text: card.text; font.pixelSize: 16 }
    readonly property bool needsClamp: hasText && !bodyExpanded && probe.lineCount > 8

    Column {
        id: column
        x: 1; y: 1; width: card.width - 2
        Item {
            width: parent.width; height: header.height + 24
            Row {
                id: header
                x: 14; y: 12; spacing: 10
                width: parent.width - 28
                UserAvatarWidget { size: 36; name: card.authorName.trim().length > 0 ? card.authorName.trim() : "?"; photoUrl: card.authorPhotoUrl }
                Column {
                    width: header.width - 36 - 10 - (moreButton.visible ? 36 : 0)
                    Text { textFormat: Text.PlainText; objectName: "postAuthor"; width: parent.width; text: card.authorName.trim(); elide: Text.ElideRight; font.pixelSize: 15; font.weight: Font.DemiBold; color: Theme.chatText }
                    Row {
                        spacing: 4
                        PinIcon {
                            objectName: "postPinned"
                            visible: card.isPinned
                            anchors.verticalCenter: parent.verticalCenter
                            width: 12; height: 12
                        }
                        AppIcon { objectName: "postEdited"; visible: card.isEdited; anchors.verticalCenter: parent.verticalCenter; width: 12; height: 12; name: "headerEdit"; color: Theme.textSecondary }
                        Text { textFormat: Text.PlainText; text: card.dateText; font.pixelSize: 12; color: Theme.textSecondary }
                    }
                }
                Rectangle {
                    id: moreButton
                    objectName: "postMore"
                    visible: card.moreAction !== null
                    width: 32; height: 32; radius: 16; color: moreTap.hovered ? Theme.surfaceMuted : Theme.transparent
                    AppIcon { anchors.centerIn: parent; width: 18; height: 18; name: "dotsIcon"; color: Theme.textSecondary }
                    HoverHandler { id: moreTap }
                    TapHandler { onTapped: card.moreAction(moreButton.mapToItem(null, 16, 16)) }
                }
            }
        }
        Text {
            textFormat: Text.PlainText
            objectName: "postSubject"
            visible: card.subject.trim().length > 0
            x: 14; width: parent.width - 28
            text: card.subject.trim(); wrapMode: Text.Wrap; font.pixelSize: 17; font.weight: Font.Bold; color: Theme.chatText
            bottomPadding: 6
        }
        Loader {
            objectName: "postBody"
            x: 14; width: parent.width - 28
            sourceComponent: card.needsClamp ? card.clampedBody : card.body
        }
        Text {
            objectName: "postSeeMore"
            visible: card.needsClamp
            x: 14
            text: I18n.t("see_more") + I18n.refresh
            color: Theme.accent; font.pixelSize: 14
            TapHandler { onTapped: card.bodyExpanded = true }
        }
        Item { width: 1; height: card.reactions.length > 0 ? 12 : 0 }
        ReactionsRow { x: 14; width: parent.width - 28; rowKey: card.postKey; reactions: card.reactions; tapAction: card.reactionTapAction }
        Item { width: 1; height: 10 }
        // The reply area exists only when the thread can be opened.
        Column {
            visible: card.openThreadAction !== null
            width: parent.width
            Rectangle { visible: !card.inlineMode && card.latestReply !== null; width: parent.width; height: 1; color: Theme.divider }
            Rectangle {
                objectName: "postLatestReply"
                visible: !card.inlineMode && card.latestReply !== null
                Accessible.role: Accessible.ListItem
                Accessible.name: card.latestReply ? card.latestReply.senderName + ": " + card.latestReply.text : ""
                width: parent.width
                height: visible ? latestColumn.height + 16 : 0
                color: card.unreadReply ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.08) : Theme.transparent
                Column {
                    id: latestColumn
                    x: 14; y: 8; width: parent.width - 28; spacing: 4
                    Text { textFormat: Text.PlainText; visible: card.replyCount > 0; text: I18n.pluralOf("replies_count", card.replyCount) + I18n.refresh; color: Theme.accent; font.pixelSize: 13 }
                    ReplyLine { width: parent.width; reply: card.latestReply; timePattern: "d MMM, HH:mm"; lines: 2 }
                }
            }
            Rectangle { visible: card.inlineMode && card.allReplies.length > 0; width: parent.width; height: 1; color: Theme.divider }
            Text {
                textFormat: Text.PlainText
                objectName: "postRepliesToggle"
                readonly property bool showEarlier: card.inlineMode && card.allReplies.length > 0 && card.hiddenCount >= 1
                readonly property bool hideEarlier: card.inlineMode && !showEarlier && card.earlierExpanded && card.allReplies.length >= 3
                visible: showEarlier || hideEarlier
                x: 14; topPadding: 6; bottomPadding: 4; leftPadding: 18
                text: (showEarlier ? I18n.pluralOf("show_earlier_replies", card.hiddenCount)
                                   : I18n.t("hide_earlier_replies")) + I18n.refresh
                color: Theme.accent; font.pixelSize: 13
                // Down to show the earlier replies, up to hide them.
                LineIcon {
                    objectName: "postRepliesArrow"
                    y: parent.topPadding + (parent.contentHeight - height) / 2
                    width: 14; height: 14
                    rotation: parent.showEarlier ? 0 : 180
                    color: Theme.accent
                    strokeWidth: 2.2
                    strokes: "M6 9l6 6 6-6"
                }
                Accessible.role: Accessible.Button
                Accessible.name: (showEarlier ? I18n.pluralOf("show_earlier_replies", card.hiddenCount) : I18n.t("hide_earlier_replies")) + I18n.refresh
                TapHandler {
                    onTapped: {
                        if (parent.showEarlier) {
                            if (!card.earlierExpanded && card.replies !== null && card.shownReplies.length < card.allReplies.length)
                                card.earlierExpanded = true
                            else if (card.openThreadAction) card.openThreadAction()
                        } else {
                            card.earlierExpanded = false
                        }
                    }
                }
            }
            Repeater {
                // By reply: one more reply, or the earlier ones opened, keeps the replies shown.
                model: VariantRowsModel {
                    key: "id"
                    rows: card.inlineMode ? card.shownReplies.map(r => ({ id: r.id, reply: r })) : []
                }
                delegate: Rectangle {
                    id: inlineReply
                    required property var row
                    required property int index
                    readonly property var reply: row.reply
                    objectName: "postInlineReply"
                    Accessible.role: Accessible.ListItem
                    Accessible.name: reply.senderName + ": " + reply.text
                    width: column.width
                    height: inlineColumn.height + 12
                    color: card.unreadReply && index === card.shownReplies.length - 1
                           ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.08) : Theme.transparent
                    Column {
                        id: inlineColumn
                        x: 14; y: 6; width: parent.width - 28
                        ReplyLine {
                            id: inlineLine
                            width: parent.width; reply: inlineReply.reply; timePattern: "HH:mm"; lines: 0
                            showText: inlineReply.reply.rows.length === 0
                            Repeater {
                                model: inlineReply.reply.rows
                                delegate: Loader {
                                    id: replyRow
                                    required property var modelData
                                    width: parent ? parent.width : 0
                                    sourceComponent: card.replyItem
                                    onLoaded: item.row = Qt.binding(() => replyRow.modelData)
                                }
                            }
                        }
                    }
                }
            }
            Rectangle { width: parent.width; height: 1; color: Theme.divider }
            Rectangle {
                objectName: "postReplyButton"
                visible: !card.composerOpen
                width: parent.width; height: 40
                radius: 14
                color: replyPress.pressed ? Theme.surfacePressed : replyHover.hovered ? Theme.surfaceMuted : Theme.transparent
                Accessible.role: Accessible.Button
                Accessible.name: I18n.t("reply") + I18n.refresh
                Row {
                    anchors.centerIn: parent; spacing: 6
                    LineIcon { anchors.verticalCenter: parent.verticalCenter; width: 16; height: 16; strokes: "M9 14L4 9l5-5 M4 9h10.5a5.5 5.5 0 0 1 0 11H11" }
                    Text { text: I18n.t("reply") + I18n.refresh; color: Theme.textSecondary; font.pixelSize: 14 }
                }
                HoverHandler { id: replyHover }
                TapHandler { id: replyPress; onTapped: card.openReply() }
            }
            Row {
                objectName: "postReplyComposer"
                visible: card.composerOpen
                x: 14; spacing: 8; topPadding: 8; bottomPadding: 10
                UserAvatarWidget {
                    objectName: "postReplyAvatar"
                    size: 28; name: card.myName.trim().length > 0 ? card.myName.trim() : "?"; photoUrl: card.myPhotoUrl
                    Accessible.role: Accessible.Graphic
                    Accessible.name: card.myName.trim()
                }
                Rectangle {
                    width: column.width - 28 - 36
                    height: replyColumn.height + 8
                    radius: 10; border.color: Theme.accent; color: Theme.surface
                    Column {
                        id: replyColumn
                        x: 4; y: 4; width: parent.width - 8
                        // One line to six: a longer reply scrolls inside the field.
                        ScrollView {
                            id: replyScroll
                            objectName: "postReplyScroll"
                            width: parent.width
                            height: Math.min(replyField.implicitHeight, replyField.topPadding + replyField.bottomPadding + 6 * replyLines.lineSpacing)
                            FontMetrics { id: replyLines; font: replyField.font }
                            TextArea {
                                id: replyField
                                objectName: "postReplyField"
                                placeholderText: I18n.t("reply") + I18n.refresh
                                wrapMode: TextEdit.Wrap
                                background: null
                                Keys.onPressed: (event) => {
                                    if (event.key === Qt.Key_Escape) { card.closeReply(); event.accepted = true }
                                    else if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && !(event.modifiers & Qt.ShiftModifier)) {
                                        card.sendReply(); event.accepted = true
                                    }
                                }
                            }
                        }
                        Row {
                            anchors.right: parent.right; spacing: 6
                            Button { objectName: "postReplyCancel"; text: I18n.t("cancel") + I18n.refresh; flat: true; onClicked: card.closeReply() }
                            Rectangle {
                                objectName: "postReplySend"
                                readonly property bool ready: !card.sending && replyField.text.trim().length > 0
                                width: 32; height: 32; radius: 16
                                color: ready ? Theme.accent : Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.4)
                                AppIcon { visible: !card.sending; anchors.centerIn: parent; width: 18; height: 18; name: "arrowUp"; color: Theme.textOnAccent }
                                BusyIndicator { visible: card.sending; running: visible; anchors.centerIn: parent; width: 20; height: 20 }
                                TapHandler { onTapped: if (parent.ready) card.sendReply() }
                            }
                        }
                    }
                }
            }
        }
    }
}
