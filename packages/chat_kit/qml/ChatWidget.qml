import QtQuick
import QtQml.Models
import Qt.labs.qmlmodels
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.ChatKit
import Tarvo.Desktop
// The message list of a conversation, a thread, an agent chat or the voice agent's transcript:
// the rows its owner keeps in a `ChatRowModel`, drawn per row kind, with the composer docked under
// it. Two looks: the people style (grouped bubbles, day pills) and the voice-agent style (no
// grouping, day lines, the agent's answers as formatted documents). It keeps no conversation state;
// every action goes back to the owner through the functions it was given (none: no gesture).
Item {
    id: widget
    objectName: "chatWidget"
    property ChatRowModel chatController
    property Component composer: null
    property bool reversed: true
    property bool peopleChat: true
    property bool isDesktop: false
    property bool channelPosts: false
    property string currentUserId
    property var currentUser: null          // {firstName, lastName, photo}
    property string highlightedId
    // Owner functions; each may stay null.
    property var senderNameOf: null         // (row) → name
    property var senderPhotoOf: null        // (row) → address
    property var loadOlderAction: null      // ()
    property var messageMenuAction: null    // (row, window point)
    property var replyActionOf: null        // (row) → function or null
    property var reactionTapAction: null    // (row, reaction)
    property var quoteTapAction: null       // (seq)
    property var mentionTapAction: null     // (member id)
    property var openFileAction: null       // (row)
    property var openThreadAction: null     // (row)
    property var replyInlineAction: null    // (row, text) → promise of a flag, or a flag
    property var loadRepliesAction: null    // (row)
    property var bubbleTapAction: null      // (row): a tap on a voice-agent style bubble
    // Owner drawings; each gets `row` (and `chat`) set.
    property Component hoverToolbar: null
    property Component narration: null
    property Component agentCard: null
    property Component systemRow: null
    property Component customRow: null
    property Component voiceBubble: null
    property Component videoBubble: null
    property Component empty: null
    property Component rowAccessory: null

    readonly property alias listView: list
    readonly property Component postDrawing: postCard
    readonly property real composerHeight: chatController ? chatController.composerHeight : 0
    readonly property string fullName: currentUser ? ((currentUser.firstName || "") + " " + (currentUser.lastName || "")).trim() : ""

    function reactionTapFor(row) {
        return reactionTapAction ? ((reaction) => reactionTapAction(row, reaction)) : null
    }
    // Brings a row into sight, gliding there over `duration` ms when one is given; the model asks
    // through scrollRequested.
    function scrollToIndex(index, duration, alignment, offset) {
        // Asked for a row: the newest is followed again only if the list lands at that end.
        followPending = false
        followsNewest = false
        const from = list.contentY
        glide.stop()
        glide.index = index
        glide.mode = alignment <= 0.25 ? ListView.Beginning : alignment >= 0.75 ? ListView.End : ListView.Center
        glide.offset = offset
        glide.land()
        if (duration > 0 && Math.abs(list.contentY - from) > 1) {
            glide.to = list.contentY
            list.contentY = from
            glide.duration = duration
            glide.start()
        }
    }
    NumberAnimation {
        id: glide
        objectName: "scrollGlide"
        property int index: 0
        property int mode: ListView.Center
        property real offset: 0
        // Rows passed on the way get their real heights, which can move the row: the glide ends
        // by placing it exactly.
        function land() {
            list.positionViewAtIndex(index, mode)
            list.contentY += offset
            widget.followsNewest = widget.gapToNewest() <= widget.followSlack
        }
        target: list
        property: "contentY"
        // Starts at full speed and settles softly at the row (the linear-to-ease-out curve).
        easing.type: Easing.BezierSpline
        easing.bezierCurve: [0.35, 0.91, 0.33, 0.97, 1, 1]
        onFinished: land()
    }

    Binding { target: widget.chatController; property: "peopleChat"; value: widget.peopleChat; when: widget.chatController !== null }
    Binding { target: widget.chatController; property: "newestFirst"; value: widget.reversed; when: widget.chatController !== null }
    Binding { target: widget.chatController; property: "currentUserId"; value: widget.currentUserId; when: widget.chatController !== null }
    Binding { target: widget.chatController; property: "mentionsTappable"; value: widget.mentionTapAction !== null; when: widget.chatController !== null }
    Binding { target: widget.chatController; property: "linkColor"; value: Theme.accent; when: widget.chatController !== null }
    Connections {
        target: widget.chatController
        function onScrollRequested(index, duration, alignment, offset) { widget.scrollToIndex(index, duration, alignment, offset) }
        // A row added at the newest end is brought into sight when the member was there, or
        // when it is their own (they just sent it); else they stay where they read.
        function onRowsInserted(parent, first, last) {
            const newest = widget.reversed ? 0 : widget.chatController.count - 1
            if (newest < first || newest > last) return
            const row = widget.chatController.rowVariant(newest)
            if (widget.followsNewest || (row && row.authorId === widget.currentUserId && widget.currentUserId.length > 0)) {
                widget.followsNewest = true
                widget.followPending = true
                Qt.callLater(widget.showNewest)
            }
        }
    }

    // Whether the list keeps its newest row in sight: true while the member is at the newest
    // end (the bottom), false once they scroll back to older rows. The list itself does not move
    // for a row added or grown under its fold, so the widget does, as chat clients do.
    property bool followsNewest: reversed
    property bool followPending: false
    property bool following: false
    readonly property real followSlack: 24
    function gapToNewest() {
        return list.originY + list.contentHeight - list.contentY - list.height
    }
    // A row moving to its place goes where the list sent it when the move began: a row whose
    // height changed meanwhile (its neighbour's grouping, a line laid out a frame later, an edit),
    // or any layout the list made during the move, is not followed, and the row would stay off
    // its slot, leaving a gap or covering its neighbour. So once no row has moved for a moment,
    // the list places every row again; a row that then moves starts the wait once more.
    // The nudge itself moves the rows below each nudged one for a moment; those moves are not
    // rows going to their places, and counting them would lay the rows out again and again.
    function rowMoved() {
        if (!nudging) restAfterMoves.restart()
    }
    Timer {
        id: restAfterMoves
        objectName: "rowsRest"
        interval: 100
        onTriggered: widget.relayoutRows()
    }
    // Every row's height is told the list again: changed and restored at once, the list lays
    // the rows out where their present heights put them.
    property real layoutNudge: 0
    property bool nudging: false
    function relayoutRows() {
        nudging = true
        layoutNudge = 0.5
        layoutNudge = 0
        nudging = false
    }
    function showNewest() {
        followPending = false
        if (!followsNewest || list.moving || glide.running) return
        following = true
        list.forceLayout()
        if (widget.reversed) list.positionViewAtBeginning()
        else list.positionViewAtEnd()
        following = false
    }

    Rectangle {
        anchors.fill: parent
        color: widget.isDesktop && widget.peopleChat ? Theme.backgroundWarm : Theme.backgroundConversation
    }
    ListView {
        id: list
        objectName: "chatList"
        anchors { fill: parent; bottomMargin: widget.composerHeight }
        clip: true
        model: widget.chatController
        verticalLayoutDirection: widget.reversed ? ListView.BottomToTop : ListView.TopToBottom
        cacheBuffer: 400
        // Rows scrolled out are kept and refilled with the next row of their kind, not made anew.
        reuseItems: true
        boundsBehavior: Flickable.StopAtBounds
        onMovementStarted: Qt.inputMethod.hide()
        onContentYChanged: if (!widget.following && !widget.followPending) widget.followsNewest = widget.gapToNewest() <= widget.followSlack
        // A newest row that grows (its picture or replies arrived) stays in sight.
        onContentHeightChanged: if (widget.followsNewest && !widget.followPending && widget.gapToNewest() > 0.5) {
            widget.followPending = true
            Qt.callLater(widget.showNewest)
        }
        onAtYBeginningChanged: if (atYBeginning && count > 0 && widget.loadOlderAction) widget.loadOlderAction()
        add: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 250 } }
        remove: Transition { NumberAnimation { property: "opacity"; to: 0; duration: 250 } }
        // A row still fading in when the next one arrives is displaced by it, and the list stops
        // the fade where it was: the displacement finishes it, or a busy conversation would leave
        // its rows (and their hover toolbars) half drawn.
        displaced: Transition {
            NumberAnimation { properties: "y"; duration: 250 }
            NumberAnimation { property: "opacity"; to: 1; duration: 250 }
        }
        delegate: DelegateChooser {
            role: "drawing"
            DelegateChoice { roleValue: "text"; ChatRowDelegate { chat: widget; content: textContent } }
            DelegateChoice { roleValue: "jumbo"; ChatRowDelegate { chat: widget; content: textContent } }
            DelegateChoice { roleValue: "image"; ChatRowDelegate { chat: widget; content: imageContent } }
            DelegateChoice { roleValue: "file"; ChatRowDelegate { chat: widget; content: fileContent } }
            DelegateChoice { roleValue: "system"; ChatRowDelegate { chat: widget; content: systemContent } }
            DelegateChoice { roleValue: "custom"; ChatRowDelegate { chat: widget; content: customContent } }
        }
    }
    MiddleClickAutoScroll { anchors.fill: list; flickable: list }

    // The empty state rises into place above the composer.
    Loader {
        id: emptyLoader
        objectName: "chatEmpty"
        property real shift: 0
        active: widget.chatController !== null && widget.chatController.count === 0
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: parent.bottom; topMargin: shift; bottomMargin: widget.composerHeight - shift }
        sourceComponent: widget.empty !== null ? widget.empty : emptyList
        onLoaded: appear.restart()
        ParallelAnimation {
            id: appear
            NumberAnimation { target: emptyLoader; property: "opacity"; from: 0; to: 1; duration: 420; easing.type: Easing.OutCubic }
            NumberAnimation { target: emptyLoader; property: "shift"; from: 24; to: 0; duration: 420; easing.type: Easing.OutCubic }
        }
    }
    Component {
        id: emptyList
        Item {
            Column {
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 520)
                spacing: 8
                // "How can I help you, %{name%}?": the name is the member's own text, drawn plain
                // in the accent between the plain halves of the sentence.
                Row {
                    id: greeting
                    objectName: "chatGreeting"
                    readonly property string line: I18n.ta("how_to_help", [widget.currentUser ? (widget.currentUser.firstName || "") : ""]) + I18n.refresh
                    readonly property int open: line.indexOf("%{")
                    readonly property int close: open < 0 ? -1 : line.lastIndexOf("%}")
                    readonly property bool marked: open >= 0 && close > open
                    anchors.horizontalCenter: parent.horizontalCenter
                    Text {
                        id: greetingBefore
                        textFormat: Text.PlainText
                        text: greeting.marked ? greeting.line.slice(0, greeting.open) : greeting.line
                        width: Math.min(implicitWidth, greeting.parent.width)
                        elide: Text.ElideRight
                        font.pixelSize: 26; font.weight: Font.DemiBold; color: Theme.chatText
                    }
                    Text {
                        id: greetingName
                        visible: text.length > 0
                        objectName: "chatGreetingName"
                        textFormat: Text.PlainText
                        text: greeting.marked ? greeting.line.slice(greeting.open + 2, greeting.close) : ""
                        width: Math.min(implicitWidth, Math.max(0, greeting.parent.width - greetingBefore.width - greetingAfter.implicitWidth))
                        elide: Text.ElideRight
                        font.pixelSize: 26; font.weight: Font.DemiBold; color: Theme.accent
                    }
                    Text {
                        id: greetingAfter
                        visible: text.length > 0
                        textFormat: Text.PlainText
                        text: greeting.marked ? greeting.line.slice(greeting.close + 2) : ""
                        font.pixelSize: 26; font.weight: Font.DemiBold; color: Theme.chatText
                    }
                }
                Text { width: parent.width; horizontalAlignment: Text.AlignHCenter; wrapMode: Text.Wrap; text: I18n.t("chat_help_description") + I18n.refresh; font.pixelSize: 15; color: Theme.textSecondary }
            }
        }
    }
    Loader {
        id: composerSlot
        objectName: "composerSlot"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        sourceComponent: widget.composer
    }

    // ---- Drawings per row kind ----

    Component {
        id: textContent
        Item {
            id: t
            property var row: ChatKit.emptyRow
            property var chat
            property real maxWidth: 300
            property bool showTail: false
            readonly property string author: row ? row.authorId : ""
            readonly property bool mine: row ? row.isMine : false
            implicitWidth: inner.item ? inner.item.implicitWidth : 0
            implicitHeight: inner.item ? inner.item.implicitHeight : 0
            Loader {
                id: inner
                width: t.width
                sourceComponent: t.author === "thinking" ? thinking
                    : t.author === "narration" ? widget.narration
                    : t.author === "options" || t.author === "action_required" ? widget.agentCard
                    : widget.isDesktop && !widget.peopleChat ? desktopRow
                    : widget.peopleChat ? peopleText : agentStyleText
                onLoaded: {
                    if (("row" in item)) item.row = Qt.binding(() => t.row)
                    if (("chat" in item)) item.chat = widget
                    if (("maxWidth" in item)) item.maxWidth = Qt.binding(() => t.maxWidth)
                    if (("showTail" in item)) item.showTail = Qt.binding(() => t.showTail)
                }
            }
        }
    }
    Component { id: peopleText; PeopleTextBubble {} }
    Component {
        id: thinking
        Rectangle {
            property var row: ChatKit.emptyRow
            implicitWidth: 64; implicitHeight: 36; radius: 18
            color: Theme.surface
            ThinkingDots { anchors.centerIn: parent }
        }
    }
    Component {
        id: agentStyleText
        Item {
            id: a
            property var row: ChatKit.emptyRow
            property real maxWidth: 300
            readonly property bool mine: row.isMine
            readonly property string sender: !mine && widget.senderNameOf && (row.dayLabel.length > 0 || !row.joinsPrevious) ? (widget.senderNameOf(row) || "") : ""
            readonly property real textWidth: Math.min(maxWidth - 28, agentText.implicitWidth + 2)
            implicitWidth: Math.max(bubble.width, senderLine.visible ? senderLine.implicitWidth : 0)
            implicitHeight: agentColumn.height
          Column {
            id: agentColumn
            width: a.width
            spacing: 4
            Text { id: senderLine; textFormat: Text.PlainText; visible: a.sender.length > 0; text: a.sender; font.pixelSize: 12; font.weight: Font.DemiBold; color: Theme.textSecondary; elide: Text.ElideRight }
            Rectangle {
                id: bubble
                objectName: a.mine ? "userBubble" : "agentBubble"
                anchors.right: a.mine ? parent.right : undefined
                width: a.textWidth + 28
                height: body.height + 20
                radius: 16
                color: a.mine ? Qt.tint(Theme.backgroundConversation, Qt.rgba(Theme.accentTeal.r, Theme.accentTeal.g, Theme.accentTeal.b, 0.1)) : Theme.surface
                border.color: a.mine ? Theme.transparent : Theme.border
                // The corner on the sender's side is the less rounded one.
                Rectangle { width: 8; height: 8; color: parent.color; anchors.bottom: parent.bottom; anchors.right: a.mine ? parent.right : undefined; anchors.left: a.mine ? undefined : parent.left; border.color: parent.border.color; visible: a.mine }
                Column {
                    id: body
                    x: 14; y: 10; width: a.textWidth
                    spacing: 4
                    QuoteBlock { width: parent.width; forwarded: a.row.forwarded; replyTo: a.row.replyTo; quoteTapAction: widget.quoteTapAction }
                    MessageText {
                        id: agentText
                        width: parent.width
                        // The member's own words are escaped markup; the agent's answer is a
                        // document (HTML with a short list of tags, or Markdown).
                        html: a.mine ? a.row.html : ChatKit.agentHtml(a.row.text)
                        mentionTapAction: widget.mentionTapAction
                        selectable: widget.isDesktop
                        fontSize: 15
                    }
                    MessageMeta {
                        visible: a.mine
                        anchors.right: parent.right
                        metadata: a.row.metadata; timeText: a.row.timeText; isSentByMe: a.mine; status: a.row.status
                    }
                }
                TapHandler { enabled: widget.bubbleTapAction !== null; onTapped: widget.bubbleTapAction(a.row) }
            }
            ReactionsRow { width: a.width; rowKey: a.row.rowId; reactions: a.row.reactions; alignEnd: a.mine; tapAction: widget.reactionTapFor(a.row) }
          }
        }
    }
    Component {
        id: desktopRow
        Item {
            id: w
            property var row: ChatKit.emptyRow
            readonly property bool mine: row.isMine
            readonly property string name: widget.senderNameOf ? (widget.senderNameOf(row) || "") : ""
            implicitWidth: 640
            implicitHeight: Math.max(own.visible ? own.height : 0, other.visible ? other.height : 0)
            Column {
                id: own
                visible: w.mine
                anchors.right: parent.right
                spacing: 4
                Rectangle {
                    objectName: "desktopOwnBubble"
                    anchors.right: parent.right
                    width: Math.min(560, ownText.implicitWidth + 28)
                    height: ownColumn.height + 16
                    radius: 14
                    color: Theme.chatBubbleOwnDesktop
                    Column {
                        id: ownColumn; x: 14; y: 8; width: parent.width - 28
                        QuoteBlock { width: parent.width; forwarded: w.row.forwarded; replyTo: w.row.replyTo; quoteTapAction: widget.quoteTapAction }
                        MessageText { id: ownText; width: parent.width; html: w.row.html; fontSize: 14; selectable: true; mentionTapAction: widget.mentionTapAction }
                    }
                }
                MessageMeta { anchors.right: parent.right; metadata: w.row.metadata; timeText: w.row.timeText; isSentByMe: true; status: w.row.status }
                ReactionsRow { width: 560; rowKey: w.row.rowId; reactions: w.row.reactions; alignEnd: true; tapAction: widget.reactionTapFor(w.row) }
            }
            Row {
                id: other
                visible: !w.mine
                spacing: 10
                width: Math.min(640, w.width)
                Rectangle {
                    width: 32; height: 32; radius: 16
                    readonly property string photo: widget.senderPhotoOf ? (widget.senderPhotoOf(w.row) || "") : ""
                    color: FormKit.colorForString(w.name)
                    UserAvatarWidget { visible: parent.photo.length > 0; size: 32; fontSize: 11; name: w.name.length > 0 ? w.name : "?"; photoUrl: parent.photo }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "desktopInitials"
                        visible: parent.photo.length === 0
                        anchors.centerIn: parent
                        text: { const words = w.name.split(/\s+/).filter(s => s.length > 0).slice(0, 2); return words.length === 0 ? "?" : words.map(s => s[0].toUpperCase()).join("") }
                        color: Theme.textOnAccent; font.pixelSize: 11; font.weight: Font.DemiBold
                    }
                }
                Column {
                    width: other.width - 42
                    spacing: 4
                    // The sender's name is the service's text: plain, in bold, before the time.
                    Row {
                        objectName: "desktopHeader"
                        width: Math.min(implicitWidth, parent.width)
                        Text { textFormat: Text.PlainText; objectName: "desktopHeaderName"; visible: w.name.length > 0; text: w.name; font.pixelSize: 12; font.bold: true; color: Theme.textSecondary; elide: Text.ElideRight; width: Math.min(implicitWidth, other.width - 42 - headerTime.implicitWidth) }
                        Text { id: headerTime; textFormat: Text.PlainText; text: (w.name.length > 0 ? " · " : "") + w.row.timeText; font.pixelSize: 12; color: Theme.textSecondary }
                    }
                    Rectangle {
                        width: Math.min(parent.width, otherText.implicitWidth + 28)
                        height: otherColumn.height + 16
                        radius: 14
                        color: Theme.surface; border.color: Theme.border
                        Column {
                            id: otherColumn; x: 14; y: 8; width: parent.width - 28
                            QuoteBlock { width: parent.width; forwarded: w.row.forwarded; replyTo: w.row.replyTo; quoteTapAction: widget.quoteTapAction }
                            MessageText { id: otherText; width: parent.width; html: w.row.html; fontSize: 14; selectable: true; mentionTapAction: widget.mentionTapAction }
                        }
                    }
                    ReactionsRow { width: parent.width; rowKey: w.row.rowId; reactions: w.row.reactions; tapAction: widget.reactionTapFor(w.row) }
                }
            }
        }
    }
    Component {
        id: imageContent
        Item {
            id: im
            property var row: ChatKit.emptyRow
            property var chat
            property real maxWidth: 300
            implicitWidth: column.width
            implicitHeight: column.height
            Column {
                id: column
                spacing: 4
                Text { textFormat: Text.PlainText; visible: !im.row.isMine && widget.senderNameOf !== null && !im.row.joinsPrevious && text.length > 0; text: widget.senderNameOf ? (widget.senderNameOf(im.row) || "") : ""; font.pixelSize: 12; font.weight: Font.DemiBold; color: Theme.textSecondary }
                QuoteBlock { width: ScreenUtil.w(260); forwarded: im.row.forwarded; replyTo: im.row.replyTo; quoteTapAction: widget.quoteTapAction }
                PeopleImage { row: im.row; chat: im.chat }
                ReactionsRow { width: im.maxWidth; rowKey: im.row.rowId; reactions: im.row.reactions; alignEnd: im.row.isMine; tapAction: widget.reactionTapFor(im.row) }
            }
        }
    }
    Component {
        id: fileContent
        Item {
            id: f
            property var row: ChatKit.emptyRow
            property var chat
            property real maxWidth: 300
            implicitWidth: column.width
            implicitHeight: column.height
            Column {
                id: column
                spacing: 4
                QuoteBlock { width: ScreenUtil.w(260); forwarded: f.row.forwarded; replyTo: f.row.replyTo; quoteTapAction: widget.quoteTapAction }
                Loader { sourceComponent: attachmentBubble; onLoaded: item.row = Qt.binding(() => f.row) }
                ReactionsRow { width: f.maxWidth; rowKey: f.row.rowId; reactions: f.row.reactions; alignEnd: f.row.isMine; tapAction: widget.reactionTapFor(f.row) }
            }
        }
    }
    // A file row by its type: the owner's voice bubble for audio, the owner's video bubble (or the
    // plain one) for a video, a document bubble for anything else. A post draws it as a row of
    // another member's (`isSentByMe` off).
    Component {
        id: attachmentBubble
        Item {
            id: attached
            property var row: ChatKit.emptyRow
            property bool isSentByMe: row ? row.isMine : false
            readonly property string mime: row ? row.mimeType : ""
            readonly property Component drawing: mime.startsWith("audio/") && widget.voiceBubble ? widget.voiceBubble
                : mime.startsWith("video/") ? (widget.videoBubble ? widget.videoBubble : video) : document
            implicitWidth: drawn.item ? drawn.item.implicitWidth : 0
            implicitHeight: drawn.item ? drawn.item.implicitHeight : 0
            Loader {
                id: drawn
                sourceComponent: attached.drawing
                onLoaded: {
                    item.row = Qt.binding(() => attached.row)
                    if (("chat" in item)) item.chat = widget
                    if (("isSentByMe" in item)) item.isSentByMe = Qt.binding(() => attached.isSentByMe)
                }
            }
        }
    }
    Component {
        id: document
        FileBubble {
            property var row: ChatKit.emptyRow
            fileName: row ? row.fileName : ""
            sizeText: row ? row.fileSizeText : ""
            isSentByMe: row ? row.isMine : false
            peopleChat: widget.peopleChat
            metadata: row ? row.metadata : ({})
            timeText: row ? row.timeText : ""
            status: row ? row.status : ""
            openAction: widget.openFileAction ? (() => widget.openFileAction(row)) : null
        }
    }
    Component {
        id: video
        VideoBubble {
            property var row: ChatKit.emptyRow
            thumbnail: row && typeof row.metadata.video_thumbnail === "string" ? row.metadata.video_thumbnail : ""
            fileName: row ? row.fileName : ""
            isSentByMe: row ? row.isMine : false
            metadata: row ? row.metadata : ({})
            timeText: row ? row.timeText : ""
            status: row ? row.status : ""
            openAction: widget.openFileAction ? (() => widget.openFileAction(row)) : null
        }
    }
    Component {
        id: systemContent
        Item {
            id: s
            property var row: ChatKit.emptyRow
            property var chat
            implicitWidth: own.item ? own.item.implicitWidth : line.implicitWidth
            implicitHeight: own.item ? own.item.implicitHeight : line.implicitHeight
            Loader { id: own; active: widget.systemRow !== null; sourceComponent: widget.systemRow; onLoaded: item.row = Qt.binding(() => s.row) }
            Text { id: line; textFormat: Text.PlainText; objectName: "systemText"; visible: !own.active; width: s.width; horizontalAlignment: Text.AlignHCenter; wrapMode: Text.Wrap; text: s.row ? s.row.text : ""; font.pixelSize: 12; color: Theme.textSecondary }
        }
    }
    Component {
        id: customContent
        Item {
            id: c
            property var row: ChatKit.emptyRow
            property var chat
            implicitWidth: drawn.item ? drawn.item.implicitWidth : 0
            implicitHeight: drawn.item ? drawn.item.implicitHeight : 0
            Loader {
                id: drawn
                width: c.width
                sourceComponent: c.row && c.row.authorId === "thinking" ? thinking
                    : c.row && (c.row.authorId === "options" || c.row.authorId === "action_required") ? widget.agentCard
                    : c.row && c.row.authorId === "narration" ? widget.narration
                    : widget.customRow
                onLoaded: item.row = Qt.binding(() => c.row)
            }
        }
    }
    Component {
        id: postCard
        PostCard {
            id: post
            property var row: ChatKit.emptyRow
            readonly property bool mine: row ? row.isMine : false
            postKey: row ? row.rowId : ""
            authorName: row ? ((widget.senderNameOf ? widget.senderNameOf(row) : "") || (mine ? widget.fullName : "")) : ""
            authorPhotoUrl: row && widget.senderPhotoOf ? (widget.senderPhotoOf(row) || "") : ""
            createdAt: row ? row.createdAt : new Date()
            isEdited: row !== null && row.metadata.edited === true
            isPinned: row !== null && row.metadata.pinned === true
            subject: row && typeof row.metadata.subject === "string" ? row.metadata.subject : ""
            text: row && row.kind === "text" ? row.text : ""
            body: postBody
            clampedBody: postBodyClamped
            moreAction: mine && widget.messageMenuAction ? ((point) => widget.messageMenuAction(row, point)) : null
            openThreadAction: widget.openThreadAction ? (() => widget.openThreadAction(row)) : null
            replyCount: row && row.metadata.replyCount !== undefined ? row.metadata.replyCount : 0
            latestReply: row && row.metadata.latestReply !== undefined ? row.metadata.latestReply : null
            unreadReply: row !== null && row.metadata.unreadReply === true
            reactions: row ? row.reactions : []
            reactionTapAction: row ? widget.reactionTapFor(row) : null
            sendReplyAction: widget.replyInlineAction ? ((text) => widget.replyInlineAction(row, text)) : null
            myName: widget.fullName
            myPhotoUrl: widget.currentUser && widget.currentUser.photo ? (widget.currentUser.photo.file || "") : ""
            replies: row && row.metadata.replies !== undefined ? row.metadata.replies : null
            requestRepliesAction: widget.loadRepliesAction ? (() => widget.loadRepliesAction(row)) : null
            replyItem: replyItemDrawing
            Component { id: postBody; Loader { sourceComponent: postContent; onLoaded: item.row = Qt.binding(() => post.row) } }
            // Eight lines of a long text post.
            Component { id: postBodyClamped; Loader { sourceComponent: postContent; onLoaded: { item.clamped = true; item.row = Qt.binding(() => post.row) } } }
        }
    }
    // A post's content as another member's row would draw it, left aligned: the forwarded label
    // and the quote it answers over the text (not selectable), the picture fitted to the card's
    // width, the file's bubble, or the owner's drawing of anything else (a poll).
    Component {
        id: postContent
        Column {
            id: content
            property var row: ChatKit.emptyRow
            property bool clamped: false
            readonly property string kind: row ? row.kind : ""
            spacing: 6
            QuoteBlock { width: content.width; forwarded: content.row.forwarded; replyTo: content.row.replyTo; quoteTapAction: widget.quoteTapAction }
            Loader {
                objectName: "postContent"
                width: content.width
                sourceComponent: content.kind === "text" ? (content.clamped ? postTextClamped : postText)
                    : content.kind === "image" ? postImage
                    : content.kind === "file" ? attachmentBubble
                    : customContent
                onLoaded: {
                    item.row = Qt.binding(() => content.row)
                    if (("chat" in item)) item.chat = widget
                    if (("isSentByMe" in item)) item.isSentByMe = false
                }
            }
        }
    }
    Component {
        id: postText
        MessageText { property var row: ChatKit.emptyRow; html: row.html; mentionTapAction: widget.mentionTapAction }
    }
    Component {
        id: postTextClamped
        // Rich text knows no line limit, so the rest is cut away.
        Item {
            property var row: ChatKit.emptyRow
            implicitHeight: Math.min(clampedText.implicitHeight, 8 * clampMetrics.lineSpacing + 2)
            clip: true
            FontMetrics { id: clampMetrics; font.pixelSize: 16 }
            MessageText { id: clampedText; width: parent.width; html: parent.row.html; mentionTapAction: widget.mentionTapAction }
        }
    }
    Component {
        id: postImage
        PeopleImage { fitted: true; boxWidth: width - ScreenUtil.w(8); boxHeight: Math.min(0.75 * boxWidth, ScreenUtil.h(420)) }
    }
    Component {
        id: replyPicture
        PeopleImage { chat: widget; fitted: true; boxWidth: ScreenUtil.w(140); boxHeight: ScreenUtil.h(140); captionWidth: width }
    }
    Component {
        id: replyItemDrawing
        Item {
            id: r
            property var row: ChatKit.emptyRow
            readonly property bool isText: row && row.kind === "text"
            implicitHeight: isText ? replyText.implicitHeight : row && row.kind === "system" ? replySystem.implicitHeight
                          : row && row.kind === "image" ? replyImage.implicitHeight : row && row.kind === "file" ? replyFile.implicitHeight : 0
            width: parent ? parent.width : 0
            Text { id: replyText; visible: r.isText; width: parent.width; wrapMode: Text.Wrap; textFormat: Text.RichText; text: r.isText ? widget.chatController.htmlOf(r.row.text, r.row.metadata.mentions || {}) : ""; font.pixelSize: 15; color: Theme.chatText; onLinkActivated: (link) => ChatKit.openLink(link) }
            // A picture reply as a post's picture is drawn, in a smaller box: one picture fitted,
            // the grid of several, the caption under it across the reply's width.
            Loader {
                id: replyImage
                active: r.row !== null && r.row.kind === "image"
                width: parent.width
                sourceComponent: replyPicture
                onLoaded: item.row = Qt.binding(() => widget.chatController.drawingOf(r.row))
            }
            // A file reply is drawn by its type, as its row would be: a voice message, a video or
            // a document.
            Loader {
                id: replyFile
                active: r.row !== null && r.row.kind === "file"
                width: parent.width
                sourceComponent: attachmentBubble
                onLoaded: {
                    item.row = Qt.binding(() => widget.chatController.drawingOf(r.row))
                    item.isSentByMe = false
                }
            }
            Text { id: replySystem; textFormat: Text.PlainText; visible: r.row && r.row.kind === "system"; text: r.row ? r.row.text : ""; color: Theme.textSecondary; font.pixelSize: 13 }
        }
    }
}
