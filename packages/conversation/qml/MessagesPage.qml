import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
import Tarvo.ChatKit
import Tarvo.Conversation
// One open conversation or the thread of a channel post: the header (the phone one, or on a wide
// desktop page the desktop one with its button bar and chat menu), the message list and the
// composer. It keeps nothing itself: its own controller holds the rows and runs every action.
// Threads, and chat windows narrower than 900, always take the phone layout.
Rectangle {
    id: page
    objectName: "messagesPage"
    property string conversationId
    property var focusSeq: null
    property var threadSeq: null
    property string agentId
    property bool desktop: false
    property string routeName
    property var shell: null
    readonly property bool isThread: threadSeq !== null && threadSeq !== undefined
    // The shell's chat pane always takes the desktop layout; a chat window only from 900 wide.
    readonly property bool desktopLayout: desktop && !isThread && (!inChatWindow || width >= 900)
    readonly property bool inChatWindow: Window.window !== null && Windows.windowKeyOf(Window.window).startsWith("chat:")
    readonly property MessagesController controller: state.controller
    // An agent chat: the agent's header, intro, rows and composer rules.
    readonly property var agent: controller.agent
    readonly property bool agentChat: agent.isAgentChat && !isThread
    color: Theme.backgroundConversation
    Accessible.role: Accessible.Pane
    Accessible.name: isThread && controller.threadTitle.length > 0 ? controller.threadTitle : controller.title

    MessagesPageState {
        id: state
        conversationId: page.conversationId
        focusSeq: page.focusSeq
        threadSeq: page.threadSeq
        agentId: page.agentId
        routeName: page.routeName
    }

    function presenceColor(level) {
        return level === "inCall" ? Theme.danger : level === "active" ? Theme.presenceOnline
             : level === "idle" ? Theme.presenceIdle : Theme.presenceOffline
    }
    function showChatMenu(anchor) {
        // In the page's own coordinates: the shell's chat pane does not start at the window's edge.
        const p = anchor.mapToItem(page, 0, anchor.height)
        chatMenu.x = Math.max(8, p.x + anchor.width - chatMenu.width)
        chatMenu.y = p.y
        chatMenu.visible = true
        // The menu takes the keys while it is open, so Escape dismisses it.
        chatMenu.forceActiveFocus()
    }

    // ---- Headers ----
    Rectangle {
        id: header
        objectName: page.desktopLayout ? "desktopHeader" : "phoneHeader"
        width: parent.width - profileSlot.width
        height: page.desktopLayout ? 64 : ScreenUtil.h(60)
        color: Theme.surface
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.divider }

        AppNavBarBackButton {
            id: back
            objectName: "phoneBack"
            // A chat window's first page has nothing to go back to; a thread opened over it goes
            // back to the conversation.
            visible: !page.desktopLayout && (!page.inChatWindow || page.StackView.index > 0)
            x: 12; anchors.verticalCenter: parent.verticalCenter
        }
        // The conversation list's picture of the chat; before it loads, and for kinds that have
        // none, the title's initials in a rounded square.
        Item {
            id: avatar
            objectName: "headerAvatar"
            visible: page.desktopLayout && !page.agentChat
            x: 20; anchors.verticalCenter: parent.verticalCenter
            width: 40; height: 40
            readonly property var row: page.controller.headerAvatar
            ConversationAvatar {
                visible: (avatar.row.kind || "").length > 0
                size: 40
                row: avatar.row
            }
            Rectangle {
                objectName: "headerInitials"
                visible: (avatar.row.kind || "").length === 0
                anchors.fill: parent; radius: Theme.radiusM
                color: FormKit.colorForString(page.controller.title)
                Text {
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    text: FormKit.initials(page.controller.title)
                    font: TextStyles.bold(13)
                    color: Theme.textOnAccent
                }
            }
        }
        AgentAvatar {
            visible: page.desktopLayout && page.agentChat
            x: 20; anchors.verticalCenter: parent.verticalCenter
            size: 40
            name: page.agent.name
            photo: page.agent.photo
        }
        Column {
            id: titleBlock
            anchors.verticalCenter: parent.verticalCenter
            x: page.desktopLayout ? avatar.x + avatar.width + 12 : back.visible ? back.x + back.width + 12 : 20
            width: Math.min(page.desktopLayout ? 280 : parent.width, (page.agentChat ? agentActions.x : buttons.x) - x - 12)
            spacing: 2
            Text {
                textFormat: Text.PlainText
                objectName: "chatTitle"
                width: parent.width
                text: page.isThread ? (page.controller.threadTitle.length > 0 ? page.controller.threadTitle : I18n.t("thread") + I18n.refresh)
                    : page.agentChat ? page.agent.name : page.controller.title
                font: TextStyles.bold(Theme.fontSubtitle)
                color: Theme.textPrimary
                elide: Text.ElideRight
            }
            Text {
                textFormat: Text.PlainText
                objectName: "chatSubtitle"
                visible: text.length > 0
                width: parent.width
                text: page.agentChat ? page.agent.subtitle + I18n.refresh
                    : page.desktopLayout ? page.controller.subtitle : page.controller.presenceText
                font: TextStyles.regular(Theme.fontCaption)
                color: page.agentChat ? (page.agent.running ? page.agent.accent : Theme.textSecondary)
                    : page.controller.presence.length > 0 ? page.presenceColor(page.controller.presence) : Theme.textSecondary
                elide: Text.ElideRight
            }
            // The phone header's third line: the peer's own status.
            Text {
                textFormat: Text.PlainText
                objectName: "chatStatus"
                visible: !page.desktopLayout && !page.agentChat && text.length > 0
                width: parent.width
                text: page.controller.statusText
                font: TextStyles.regular(Theme.fontCaption)
                color: Theme.textSecondary
                elide: Text.ElideRight
            }
        }
        AgentHeaderActions {
            id: agentActions
            visible: page.agentChat
            anchors { right: buttons.left; rightMargin: buttons.visible ? 8 : 0; verticalCenter: parent.verticalCenter }
            agent: page.agent
            desktop: page.desktopLayout
            newChatAction: () => page.agent.startNewChat()
        }
        Rectangle {
            id: buttons
            objectName: "headerButtons"
            // The chat menu: the chat's profile, scheduling a meeting, its own window.
            visible: !page.isThread && !page.controller.isSupportChat && page.conversationId.length > 0
                     && (page.desktopLayout || !page.agentChat)
            anchors { right: parent.right; rightMargin: 20; verticalCenter: parent.verticalCenter }
            width: visible ? buttonRow.width : 0; height: 40; radius: 20
            color: Theme.surface; border.color: Theme.divider
            // Calls start from here in direct chats and groups, while no live call waits to be
            // joined (the banner offers that one).
            readonly property bool calls: !page.agentChat && page.controller.kindName !== "channel"
            readonly property bool callable: page.controller.canCall && LiveCalls.revision >= 0
                                             && !LiveCalls.hasJoinableCall(page.conversationId)
            Row {
                id: buttonRow
                HeaderButton {
                    objectName: "videoCallButton"
                    visible: buttons.calls
                    icon: "videoCamera"; label: "video_call"
                    action: buttons.callable ? (() => page.controller.call(true)) : null
                }
                Rectangle { visible: buttons.calls; width: 1; height: 24; anchors.verticalCenter: parent.verticalCenter; color: Theme.divider }
                HeaderButton {
                    objectName: "voiceCallButton"
                    visible: buttons.calls
                    icon: "phoneIcon"; label: "call"
                    action: buttons.callable ? (() => { Keyboard.hide(page); page.controller.call(false) }) : null
                }
                Rectangle { visible: buttons.calls; width: 1; height: 24; anchors.verticalCenter: parent.verticalCenter; color: Theme.divider }
                HeaderButton {
                    id: moreButton
                    objectName: "chatMenuButton"
                    icon: "dotsIcon"; label: "more"
                    action: () => page.showChatMenu(buttons)
                }
            }
        }
    }

    // A call going on in this conversation that the member can join.
    LiveCallBanner {
        id: liveCall
        anchors { top: header.bottom; left: parent.left; right: profileSlot.left }
        conversationId: page.isThread ? "" : page.conversationId
        title: page.controller.title
    }

    // The pinned messages, one at a time (not in threads or agent chats).
    PinnedMessagesBar {
        id: pinnedBar
        anchors { top: liveCall.bottom; left: parent.left; right: profileSlot.left }
        pinned: page.isThread || page.agentId.length > 0 || page.controller.kindName === "agent" ? [] : page.controller.pinnedItems
        openAction: (id) => page.controller.openPinned(id)
        unpinAction: (id) => page.controller.unpin(id)
    }

    // ---- The list and the composer ----
    ChatWidget {
        id: chat
        objectName: "messagesChat"
        anchors { top: pinnedBar.bottom; left: parent.left; right: profileSlot.left; bottom: parent.bottom }
        chatController: page.controller.chatController
        currentUserId: page.controller.userId
        currentUser: page.controller.currentUser
        isDesktop: page.desktopLayout
        peopleChat: true
        reversed: true
        highlightedId: page.controller.highlightedMessageId
        senderNameOf: page.controller.showSenderNames ? ((row) => page.controller.senderNameOf(row.authorId)) : null
        senderPhotoOf: (row) => page.controller.senderPhotoOf(row.authorId)
        quoteTapAction: (seq) => page.controller.focus(seq)
        channelPosts: page.postsMode
        openThreadAction: page.postsMode ? ((row) => { Qt.inputMethod.hide(); page.controller.openThread(row.rowId) }) : null
        replyInlineAction: page.postsMode && page.desktopLayout
                           ? ((row, text) => ({ then: (done) => page.controller.replyInlineThen(row.rowId, text, done) })) : null
        loadRepliesAction: page.postsMode && page.desktopLayout ? ((row) => page.controller.loadReplies(row.rowId)) : null
        loadOlderAction: () => page.controller.loadOlder()
        openFileAction: (row) => page.controller.openFile(row.rowId)
        messageMenuAction: (row, point) => page.controller.showMessageMenu(row.rowId, Qt.rect(point.x, point.y, 0, 0), page.desktopLayout, false)
        replyActionOf: (row) => page.controller.canReply(row.rowId) ? (() => page.reply(row.rowId)) : null
        reactionTapAction: (row, reaction) => page.controller.showReactions(row.rowId, reaction.emoji)
        customRow: customRowDrawing
        systemRow: systemRowDrawing
        hoverToolbar: hoverToolbarDrawing
        composer: page.writesPosts ? (page.desktopLayout ? desktopNewPost : newPostButton)
                                   : (page.desktopLayout ? desktopComposer : phoneComposer)
        rowAccessory: failedAccessory
        voiceBubble: voiceBubble
        videoBubble: inlineVideoBubble
        empty: Item {
            LoadingIndicatorWidget { visible: page.controller.isLoading; anchors.centerIn: parent }
            AgentIntro {
                anchors.fill: parent
                visible: page.agentChat && !page.controller.isLoading
                agent: page.agent
                bottomInset: chat.composerHeight
                talkAction: page.agent.canCall ? (() => page.agent.call()) : null
            }
            EmptyDataWidget {
                objectName: "messagesEmpty"
                visible: !page.controller.isLoading && !page.agentChat
                anchors.centerIn: parent
                width: parent.width
                text: "no_messages"
                iconName: "navConversations"
            }
        }
    }

    // ---- Message components: the poll card and the desktop hover toolbar ----
    Component {
        id: customRowDrawing
        Item {
            id: custom
            property var row: null
            readonly property bool isPoll: row !== null && row.metadata !== undefined && row.metadata.poll !== undefined
            readonly property bool isNotes: row !== null && row.metadata !== undefined && row.metadata.meeting_notes !== undefined
            implicitWidth: drawn.item ? drawn.item.implicitWidth : 0
            implicitHeight: drawn.item ? drawn.item.implicitHeight : 0
            Loader {
                id: drawn
                width: custom.width
                // Polls and meeting notes in any chat; everything else custom is the agent's, in
                // agent chats.
                sourceComponent: custom.isPoll ? pollDrawing : custom.isNotes ? notesDrawing
                               : (page.agentChat ? agentRow : null)
                onLoaded: item.row = Qt.binding(() => custom.row)
            }
        }
    }
    Component {
        id: pollDrawing
        PollCard {
            width: parent ? parent.width : implicitWidth
            poll: row && row.metadata.poll !== undefined ? row.metadata.poll : null
            canClose: row ? page.controller.canClosePoll(row.rowId) : false
            voteAction: (ids) => page.controller.vote(row.rowId, ids)
            closeAction: () => page.controller.closePollRow(row.rowId)
        }
    }
    Component {
        id: notesDrawing
        Item {
            property var row: null
            implicitWidth: 560
            implicitHeight: notesCard.implicitHeight
            width: parent ? parent.width : implicitWidth
            MeetingNotesCard {
                id: notesCard
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(parent.width, 560)
                row: parent.row
                rows: page.controller.chatController
                notes: parent.row ? parent.row.metadata.meeting_notes : null
            }
        }
    }
    Component {
        id: systemRowDrawing
        SystemEventRow {
            meetingChangedAction: (rowId, meeting) => page.controller.updateMeeting(rowId, meeting)
        }
    }
    Component {
        id: hoverToolbarDrawing
        MessageHoverToolbar {
            readonly property string rowId: row ? row.rowId : ""
            // None for a message that nothing applies to: no reaction, reply or forward, and an
            // empty menu.
            visible: reactAction !== null || replyAction !== null || forwardAction !== null
                     || (rowId.length > 0 && page.controller.menuEntries(rowId, true, true).length > 0)
            myReactions: row && row.reactions ? Array.from(row.reactions).filter((r) => r.me).map((r) => r.emoji) : []
            reactAction: rowId.length > 0 && page.controller.canReact(rowId) ? ((emoji) => page.controller.react(rowId, emoji)) : null
            replyAction: rowId.length > 0 && page.controller.canReply(rowId) ? (() => page.reply(rowId)) : null
            forwardAction: rowId.length > 0 && page.controller.canForward(rowId) ? (() => page.controller.openForward(rowId)) : null
            moreAction: (rect, done) => page.controller.showMessageMenu(rowId, rect, true, true, done)
        }
    }

    // Starting a reply asks for the composer's focus itself.
    function reply(rowId) { controller.startReply(rowId) }
    // The post editor of a channel keeps the focus where the member put it.
    function focusComposer() {
        Qt.callLater(() => { if (!page.writesPosts && chat.composer && composerHolder.field) composerHolder.field.forceActiveFocus() })
    }
    QtObject { id: composerHolder; property var field: null }

    // A send that failed: say so beside the row and offer it again.
    Component {
        id: failedAccessory
        // Beside every row of the list, but built only for a row whose send failed.
        Loader {
            id: failed
            property var row
            active: !!row && row.status === "error"
            sourceComponent: Row {
                spacing: 6
                Text {
                    objectName: "sendAgain"
                    text: I18n.t("send_again") + I18n.refresh
                    font: TextStyles.medium(Theme.fontCaption); color: Theme.danger
                    Accessible.role: Accessible.Button
                    Accessible.name: text
                    MouseArea { anchors.fill: parent; onClicked: page.controller.resendRow(failed.row.rowId) }
                }
                Text {
                    objectName: "removeFailed"
                    text: I18n.t("remove_message") + I18n.refresh
                    font: TextStyles.medium(Theme.fontCaption); color: Theme.textSecondary
                    Accessible.role: Accessible.Button
                    Accessible.name: text
                    MouseArea { anchors.fill: parent; onClicked: page.controller.removeFailed(failed.row.rowId) }
                }
            }
        }
    }

    readonly property bool hasComposerHeader: controller !== null && (controller.mentionComposer.suggestions.length > 0 || controller.typingText.length > 0 || controller.editing || controller.replyTitle.length > 0)

    // Mention suggestions, the typing line, then the reply and edit previews, above the field.
    Component {
        id: composerHeader
        Column {
            width: parent ? parent.width : 0
            spacing: 6
            MentionSuggestionsWidget {
                objectName: "mentionSuggestions"
                visible: suggestions.length > 0
                width: parent.width
                suggestions: page.controller.mentionComposer.suggestions
                pickAction: (index) => page.controller.pickMention(index)
            }
            TypingIndicatorWidget {
                visible: text.length > 0
                text: page.controller.typingText
            }
            ComposerPreview {
                objectName: "replyPreview"
                visible: page.controller.replyingToText.length > 0 || page.controller.replyTitle.length > 0
                width: parent.width
                title: page.controller.replyTitle
                body: page.controller.replyingToText
                closeAction: () => page.controller.cancelReply()
            }
            ComposerPreview {
                objectName: "editPreview"
                visible: page.controller.editing
                width: parent.width
                title: I18n.t("editing_message") + I18n.refresh
                body: page.controller.editingText
                closeAction: () => page.controller.cancelEdit()
            }
        }
    }

    Component {
        id: desktopComposer
        DesktopComposer {
            chatModel: page.controller.chatController
            hint: page.agentChat ? page.agent.hint : page.controller.hint
            enabled: !page.agentChat || page.agent.composerEnabled
            stopAction: page.agentChat && page.agent.running ? (() => page.agent.stop()) : null
            header: page.hasComposerHeader ? composerHeader : null
            sendAction: (text) => page.controller.send(text)
            attachAction: page.agentChat ? null : ((button) => page.showAttachMenu(button))
            emojiAction: (button) => {
                composerEmoji.active = true
                composerEmoji.item.picker.ask(button, (emoji) => { if (emoji) page.controller.insertInComposer(emoji); page.focusComposer() })
            }
            images: page.controller.pendingImageItems
            hasDocuments: page.controller.pendingDocumentItems.length > 0
            attachments: page.controller.pendingDocumentItems.length > 0 ? documentsStrip : null
            deleteImageAction: (id) => page.controller.onDeleteImg(id)
            pasteMediaAction: page.agentChat ? null : (() => new Promise((resolve) => page.controller.pasteMediaThen(resolve)))
            idleActionButton: page.agentChat ? null : micButton
            isRecording: page.controller.recorder.isRecording
            recordingContent: recordingBar
            recordingActionButton: recordingSend
            editLastAction: () => {
                if (page.controller.editing) return false
                const rowId = page.controller.lastEditable()
                if (rowId.length === 0) return false
                page.controller.startEdit(rowId)
                return true
            }
            Component.onCompleted: {
                composerHolder.field = field
                page.controller.attachComposer(textController)
                field.forceActiveFocus()
            }
        }
    }
    Component {
        id: phoneComposer
        VoiceTextComposer {
            chatModel: page.controller.chatController
            hint: page.agentChat ? page.agent.hint : page.controller.hint
            enabled: !page.agentChat || page.agent.composerEnabled
            sending: page.agentChat && page.agent.running
            outlined: true
            header: page.hasComposerHeader ? composerHeader : null
            sendAction: (text) => page.controller.send(text)
            stopAction: () => { if (page.agentChat) page.agent.stop() }
            images: page.controller.pendingImageItems
            hasPendingFiles: page.controller.pendingDocumentItems.length > 0
            attachments: page.controller.pendingDocumentItems.length > 0 ? documentsStrip : null
            deleteImageAction: (id) => page.controller.onDeleteImg(id)
            pasteAction: page.agentChat ? null : (() => new Promise((resolve) => page.controller.pasteInComposerThen(resolve)))
            prefixIcon: page.agentChat || page.agentId.length > 0 || page.controller.kindName === "agent" ? null : attachPrefix
            idleActionButton: page.agentChat ? null : micButton
            isRecording: page.controller.recorder.isRecording
            recordingContent: recordingBar
            recordingActionButton: recordingSend
            Component.onCompleted: {
                composerHolder.field = field
                page.controller.attachComposer(textController)
            }
        }
    }

    // ---- A channel: posts instead of chat lines (an edit still takes the composer) ----
    // A channel's main view: its messages are posts that open threads.
    readonly property bool postsMode: controller.kindName === "channel" && !isThread
    readonly property bool writesPosts: postsMode && !controller.editing
    Component {
        id: desktopNewPost
        DesktopNewPostWidget {
            chatModel: page.controller.chatController
            title: page.controller.title
            images: page.controller
            documents: page.controller
            mentionComposer: page.controller.mentionComposer
            addImages: () => page.openPicker(mediaDialog)
            onDeleteImg: (id) => page.controller.onDeleteImg(id)
            removeDocument: (id) => page.controller.removeDocument(id)
            send: (texts) => page.controller.post(texts.body, texts.subject)
            closedAction: () => page.controller.newPostClosed()
            widthFactor: 0.6
        }
    }
    Component {
        id: newPostButton
        NewPostButtonWidget {
            chatModel: page.controller.chatController
            tapAction: () => {
                Keyboard.hide(page)
                page.controller.openNewPost()
            }
        }
    }

    // ---- Voice messages ----
    function startRecording() {
        page.controller.startRecordingThen((started) => {
            if (!started) Router.snackBar("microphone_permission_denied", true, false, "")
        })
    }
    Component {
        id: micButton
        RoundButtonItem {
            objectName: "composerMic"
            fill: Theme.accent
            iconName: "composerMic"
            iconScale: 0.46
            tip: I18n.t("voice") + I18n.refresh
            action: () => page.startRecording()
        }
    }
    Component {
        id: recordingBar
        RecordingBarWidget {
            elapsedMs: page.controller.recorder.elapsedMs
            level: page.controller.recorder.level
            cancelAction: () => page.controller.cancelVoice()
        }
    }
    Component {
        id: recordingSend
        RecordingSendButton {
            level: page.controller.recorder.level
            action: () => page.controller.stopAndSend()
        }
    }
    Component {
        id: voiceBubble
        VoiceMessageBubble { player: page.controller.voicePlayer }
    }
    Component {
        id: inlineVideoBubble
        InlineVideoBubble {}
    }
    // ---- Agent chats: the agent's rows ----
    Component {
        id: agentRow
        AgentChatRowView {
            agent: page.agent
            rows: page.controller.chatController
            desktop: page.desktopLayout
            maxWidth: chat.width * (page.desktopLayout ? 0.7 : 0.85)
            otherAction: () => page.focusComposer()
        }
    }
    Component {
        id: documentsStrip
        ComposerDocumentsWidget {
            width: parent ? parent.width : 0
            documents: page.controller.pendingDocumentItems
            removeAction: (id) => page.controller.removeDocument(id)
        }
    }
    Connections {
        target: page.controller
        function onComposerFocusWanted() { page.focusComposer() }
    }

    // The desktop composer's emoji button puts the picked emoji at the caret. The picker, which
    // holds a cell for every emoji, is made the first time the button is pressed.
    Loader {
        id: composerEmoji
        active: false
        sourceComponent: Item {
            readonly property alias picker: picker
            EmojiPickerPopup { id: picker; objectName: "composerEmojiPicker" }
        }
    }

    // ---- Attaching: the menu under the attach button, the phone's sheet, and their pickers ----
    function attachmentChosen(value) {
        if (value === "poll") page.controller.openCreatePoll()
        else if (value === "media") page.openPicker(mediaDialog)
        else if (value === "document") page.openPicker(documentsDialog)
        else if (value === "camera") page.controller.takePhoto()
    }
    Connections {
        target: page.controller
        function onAttachmentChosen(value) { page.attachmentChosen(value) }
    }
    Component {
        id: attachPrefix
        Item {
            objectName: "composerAttach"
            width: 36; height: 36
            Accessible.role: Accessible.Button
            Accessible.name: I18n.t("attach_title") + I18n.refresh
            Accessible.onPressAction: page.controller.openAttachments()
            AppIcon { anchors.centerIn: parent; width: 22; height: 22; name: "plusIcon"; color: Theme.textSecondary }
            MouseArea { anchors.fill: parent; onClicked: page.controller.openAttachments() }
        }
    }
    function showAttachMenu(anchor) {
        const p = anchor.mapToItem(page, 0, 0)
        attachMenu.x = Math.max(8, Math.min(p.x, page.width - attachMenu.width - 8))
        attachMenu.y = Math.max(8, p.y - attachMenu.height - 8)
        attachMenu.visible = true
        // The menu takes the keys while it is open, so Escape dismisses it.
        attachMenu.forceActiveFocus()
    }
    // Qt's own file dialog is drawn with Qt.labs.folderlistmodel; opening it without that module
    // would end the program, so the pickers say they are not available instead.
    readonly property bool pickersAvailable: {
        try {
            const probe = Qt.createQmlObject("import Qt.labs.folderlistmodel; import QtQml; QtObject {}", page, "pickerProbe")
            probe.destroy()
            return true
        } catch (e) {
            return false
        }
    }
    function openPicker(picker) {
        if (!pickersAvailable) {
            Router.snackBar("feature_not_available", true, false, "")
            return
        }
        picker.active = true
        picker.item.dialog.open()
    }
    // Each dialog is made the first time it opens, from a file of its own loaded by address: Qt's
    // dialogs bring their own QML and styles, which a chat nobody attaches to never needs.
    Loader {
        id: documentsDialog
        active: false
        source: "MessagesFileDialog.qml"
        onLoaded: {
            item.dialogName = "documentsDialog"
            item.parentWindow = Qt.binding(() => page.Window.window)
            item.title = Qt.binding(() => I18n.t("send_document") + I18n.refresh)
        }
        Connections {
            target: documentsDialog.item
            function onPicked(files) {
                page.controller.pickedDocuments(files)
                page.focusComposer()
            }
        }
    }
    Loader {
        id: mediaDialog
        active: false
        source: "MessagesFileDialog.qml"
        onLoaded: {
            item.dialogName = "mediaDialog"
            item.parentWindow = Qt.binding(() => page.Window.window)
            item.title = Qt.binding(() => I18n.t("send_media") + I18n.refresh)
            item.nameFilters = Qt.binding(() => [I18n.t("send_media") + " (*.jpg *.jpeg *.png *.gif *.webp *.heic *.heif *.mp4 *.mov *.m4v *.webm *.mkv *.avi *.3gp)"])
        }
        Connections {
            target: mediaDialog.item
            function onPicked(files) {
                page.controller.pickedMedia(files)
                page.focusComposer()
            }
        }
    }

    // ---- Files dropped on the page: the main window's own drops, and a chat window's through
    // the host, which copied them already ----
    property bool draggingFiles: false
    DropArea {
        objectName: "mainWindowDropArea"
        anchors.fill: parent
        enabled: !page.inChatWindow
        keys: ["text/uri-list"]
        onEntered: (drag) => { page.draggingFiles = drag.hasUrls }
        onExited: page.draggingFiles = false
        onDropped: (drop) => {
            page.draggingFiles = false
            if (!drop.hasUrls) return
            drop.accept(Qt.CopyAction)
            page.controller.dropOnMainWindow(drop.urls)
        }
    }
    WindowDropTarget {
        id: dropTarget
        objectName: "windowDropTarget"
        anchors.fill: parent
        onFilesDropped: (paths) => page.controller.addDroppedFiles(paths)
        Rectangle {
            objectName: "dropFilesOverlay"
            anchors.fill: parent
            visible: dropTarget.dragging || page.draggingFiles
            color: Theme.scrim
            Rectangle {
                anchors.fill: parent; anchors.margins: 16
                radius: Theme.radiusM; color: Theme.transparent
                border.color: Theme.textOnAccent; border.width: 2
            }
            Column {
                anchors.centerIn: parent
                spacing: 12
                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 56; height: 56; radius: 28; color: Theme.accent
                    AppIcon { anchors.centerIn: parent; width: 28; height: 28; name: "arrowUp"; color: Theme.textOnAccent }
                }
                Text {
                    text: I18n.t("drop_files_here") + I18n.refresh
                    font: TextStyles.medium(Theme.fontTitle); color: Theme.textOnAccent
                }
            }
        }
    }

    // ---- The attach menu ----
    MouseArea {
        anchors.fill: parent
        visible: attachMenu.visible
        onClicked: attachMenu.visible = false
    }
    Rectangle {
        id: attachMenu
        objectName: "attachMenu"
        visible: false
        width: 300; height: attachColumn.height + 12
        radius: Theme.radiusM; color: Theme.surface; border.color: Theme.divider
        Keys.onEscapePressed: (event) => {
            event.accepted = true
            attachMenu.visible = false
            page.focusComposer()
        }
        Column {
            id: attachColumn
            y: 6; width: parent.width
            Repeater {
                model: ChatComponents.attachmentOptions(false)
                delegate: AttachmentOptionRow {
                    x: 6; width: attachColumn.width - 12
                    onChosen: (value) => {
                        attachMenu.visible = false
                        page.attachmentChosen(value)
                    }
                }
            }
        }
    }

    // ---- The chat menu ----
    MouseArea {
        anchors.fill: parent
        visible: chatMenu.visible
        onClicked: chatMenu.visible = false
    }
    Rectangle {
        id: chatMenu
        objectName: "chatMenu"
        visible: false
        width: 240; height: menuColumn.height + 12
        radius: Theme.radiusM; color: Theme.surface; border.color: Theme.divider
        Keys.onEscapePressed: (event) => {
            event.accepted = true
            chatMenu.visible = false
            page.focusComposer()
        }
        Column {
            id: menuColumn
            y: 6; width: parent.width
            ChatMenuEntry {
                key: "profile_info"
                icon: page.desktopLayout && page.profileShown ? "personFilled" : "person"
                onChosen: page.fromChatMenu(() => chatInfoOpener.open())
            }
            ChatMenuEntry {
                key: "add_member"
                icon: "profileAdd"
                enabled: page.desktopLayout ? page.controller.canAddMember : page.controller.canAddMemberOnPhone
                onChosen: page.fromChatMenu(() => page.controller.addMember())
            }
            ChatMenuEntry {
                key: "schedule_meeting"
                icon: "calendar"
                visible: page.controller.canScheduleMeeting
                onChosen: page.fromChatMenu(() => page.controller.scheduleMeeting())
            }
            ChatMenuEntry {
                key: "open_in_new_window"
                icon: "openInNew"
                visible: page.desktopLayout && !page.inChatWindow
                onChosen: page.fromChatMenu(() => page.controller.openInNewWindow())
            }
        }
    }
    function fromChatMenu(action) {
        chatMenu.visible = false
        action()
    }
    // One entry of the chat menu, an icon and a label the width of the menu's column; greyed and
    // inert when disabled.
    component ChatMenuEntry: Rectangle {
        id: entry
        property string key
        property string icon
        signal chosen()
        objectName: "menuItem_" + key
        x: 6; width: parent ? parent.width - 12 : 0; height: 34; radius: Theme.radiusS
        color: entryHover.hovered ? Theme.surfaceNavBar : Theme.transparent
        opacity: enabled ? 1 : 0.4
        Accessible.role: Accessible.MenuItem
        Accessible.name: I18n.t(key) + I18n.refresh
        Accessible.onPressAction: if (entry.enabled) entry.chosen()
        HoverHandler { id: entryHover }
        AppIcon {
            objectName: "menuIcon_" + entry.key
            x: 10; anchors.verticalCenter: parent.verticalCenter
            width: 18; height: 18
            name: entry.icon
            color: Theme.textSecondary
        }
        Text {
            textFormat: Text.PlainText
            x: 38; width: parent.width - x - 10; anchors.verticalCenter: parent.verticalCenter
            text: I18n.t(entry.key) + I18n.refresh
            elide: Text.ElideRight
            font: TextStyles.regular(Theme.fontBody); color: Theme.textPrimary
        }
        MouseArea { anchors.fill: parent; enabled: entry.enabled; onClicked: entry.chosen() }
    }

    // ---- Chat info: the phone title opens its page; on the desktop it shows the profile panel.
    // An agent chat shows the agent instead: its details page, or on the desktop its side panel.
    property bool profileShown: false
    readonly property bool agentDetails: page.agentChat && page.agent.hasDetails
    MouseArea {
        id: chatInfoOpener
        objectName: "chatInfoOpener"
        visible: !page.isThread && !page.controller.isSupportChat && (page.conversationId.length > 0 || page.agentDetails)
        x: page.desktopLayout ? avatar.x : titleBlock.x
        y: header.y
        width: titleBlock.x + titleBlock.width - x; height: header.height
        cursorShape: Qt.PointingHandCursor
        Accessible.role: Accessible.Button
        Accessible.name: I18n.t(page.desktopLayout ? "profile_info" : "about_chat") + I18n.refresh
        Accessible.onPressAction: open()
        function open() {
            if (page.desktopLayout) {
                page.profileShown = !page.profileShown
            } else if (page.agentDetails) {
                page.agent.openDetails()
            } else {
                Keyboard.hide(page)
                ChatInfoRoutes.openChatInfoPage(page.conversationId)
            }
        }
        onClicked: open()
    }
    Loader {
        id: profileSlot
        objectName: "profileSlot"
        active: page.desktopLayout && page.profileShown && !page.controller.isSupportChat
        anchors { top: parent.top; bottom: parent.bottom; right: parent.right }
        width: active ? 360 : 0
        sourceComponent: page.agentDetails ? agentPanel : chatProfile
    }
    Component {
        id: agentPanel
        Item {
            id: agentPanelSlot
            objectName: "agentPanelSlot"
            Component.onCompleted: {
                const panel = page.agent.buildPanel(agentPanelSlot, () => { page.profileShown = false })
                if (panel) panel.anchors.fill = agentPanelSlot
            }
        }
    }
    Component {
        id: chatProfile
        ChatProfilePanel {
            conversationId: page.conversationId
            closeAction: () => { page.profileShown = false }
            presenceText: page.controller.subtitle
            presenceColor: page.controller.presence === "inCall" ? Theme.danger : page.controller.presence === "active" ? Theme.presenceOnline
                         : page.controller.presence === "idle" ? Theme.presenceIdle : Theme.transparent
        }
    }
}
