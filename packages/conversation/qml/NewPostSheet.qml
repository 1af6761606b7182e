import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
import Tarvo.ChatKit
import Tarvo.Conversation
// The editor of one channel post: an optional subject, a body with bold, italic, underline and
// strike-through marks, and the pictures and documents waiting in the conversation. Two forms:
// the sheet over the conversation (`inline` false, opened by the router) and the box the desktop
// new-post bar opens into (`inline` true). It owns only its two fields: the pending lists and the
// mention suggestions are the conversation's, shown and changed through the actions it is given.
// Posting hands the trimmed body and subject over, then closes.
FocusScope {
    id: editor
    objectName: inline ? "newPostBox" : "newPostSheet"
    property string routeName
    property bool inDesktopDialog: false
    property bool inline: false
    property string title
    property string subtitle
    // Objects with `pendingImageItems` ([{id, url}]) and `pendingDocumentItems` ([{id, name, size}]).
    property var images: null
    property var documents: null
    property var mentionComposer: null
    // Each a function or a route action (`call`).
    property var addImages: null          // ()
    property var onDeleteImg: null        // (picture id)
    property var removeDocument: null     // (document id)
    property var send: null               // ({body, subject})
    property var closeAction: null        // () — the box only
    readonly property var pictureItems: images ? images.pendingImageItems : []
    readonly property var documentItems: documents ? documents.pendingDocumentItems : []
    // Bumped on every change of either field or the body's selection.
    property int revision: 0
    // A body that never had the caret acts at the end of its text.
    property bool bodyHadCaret: false
    readonly property int selectionBase: bodyHadCaret ? body.selectionStart : -1
    readonly property int selectionExtent: bodyHadCaret ? body.selectionEnd : -1
    readonly property var activeFormats: revision >= 0 ? ChatComponents.postFormats(body.text, selectionBase, selectionExtent) : ({})
    readonly property bool canPost: revision >= 0 && ChatComponents.canPost(body.text, subject.text, pictureItems.length, documentItems.length)
    readonly property var suggestions: mentionComposer ? mentionComposer.suggestions : []
    readonly property string headerLine: [title, subtitle].filter((t) => t && t.length > 0).join(" · ")

    implicitWidth: 560
    implicitHeight: inline ? boxColumn.implicitHeight + 24
                  : inDesktopDialog ? 520
                  : Math.min((Window.window ? Window.window.height : 800) / 2, (Window.window ? Window.window.height : 800) - 12)

    function run(action, value) {
        if (typeof action === "function") action(value)
        else if (action && action.call) action.call(value)
    }
    function close() {
        if (inline) { if (typeof closeAction === "function") closeAction() }
        else Router.pop()
    }
    function post() {
        if (!canPost) return
        run(send, { body: body.text.trim(), subject: subject.text.trim() })
        close()
    }
    function format(marker) {
        if (!body.activeFocus) body.forceActiveFocus()
        const edit = ChatComponents.toggledFormat(body.text, selectionBase, selectionExtent, marker)
        applyEdit(edit)
    }
    function applyEdit(edit) {
        bodyHadCaret = true
        bodyText.replace(edit.text, edit.start, edit.end)
        revision++
    }
    function pickEmoji(anchor) {
        const base = selectionBase, extent = selectionExtent
        emojiPicker.ask(anchor, (emoji) => {
            if (!emoji || !editor.visible) return
            editor.applyEdit(ChatComponents.withInserted(body.text, base, extent, emoji))
            body.forceActiveFocus()
        })
    }
    function pickMention(index) {
        if (mentionComposer) mentionComposer.pick(index, bodyText)
    }
    // The box's keys, while the focus is inside it: Escape closes, Control+Enter posts.
    function boxKey(event) {
        if (!inline) return
        if (event.key === Qt.Key_Escape) { event.accepted = true; close() }
        else if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && (event.modifiers & (Qt.ControlModifier | Qt.MetaModifier))) {
            event.accepted = true
            post()
        }
    }
    Keys.onPressed: (event) => boxKey(event)
    Component.onCompleted: Qt.callLater(() => subject.forceActiveFocus())

    ComposerTextController {
        id: bodyText
        textArea: body
        onTextChanged: {
            if (editor.mentionComposer) editor.mentionComposer.follow(bodyText)
            editor.revision++
        }
        onSelectionMoved: {
            if (editor.mentionComposer) editor.mentionComposer.follow(bodyText)
            editor.revision++
        }
    }
    EmojiPickerPopup { id: emojiPicker; objectName: "postEmojiPicker" }

    // ---- Pieces both forms share ----
    component Field: TextArea {
        id: field
        wrapMode: TextEdit.Wrap
        selectByMouse: true
        background: null
        leftPadding: 0; rightPadding: 0
        color: Theme.textPrimary
        placeholderTextColor: Theme.textHint
        inputMethodHints: Qt.ImhNone
        Accessible.role: Accessible.EditableText
        Accessible.name: placeholderText
        Keys.onPressed: (event) => editor.boxKey(event)
    }
    // Both forms are built; only the shown form's controls carry their names.
    component FormatButton: Rectangle {
        id: button
        required property string modelData
        readonly property string marker: modelData
        property bool live: true
        readonly property bool active: editor.activeFormats[marker] !== undefined
        readonly property var look: ({ "**": { label: "B", name: "bold" }, "_": { label: "I", name: "italic" },
                                       "__": { label: "U", name: "underline" }, "~~": { label: "S", name: "strikethrough" } })[marker]
        objectName: live ? "postFormat_" + look.name : ""
        width: 32; height: 32; radius: Theme.radiusS
        color: active ? Theme.accentTint : hover.hovered ? Theme.surfaceAlt : Theme.transparent
        Accessible.role: Accessible.Button
        Accessible.name: look.name
        Accessible.checkable: true
        Accessible.checked: active
        Accessible.onPressAction: editor.format(marker)
        HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
        Text {
            textFormat: Text.PlainText
            anchors.centerIn: parent
            text: button.look.label
            font.pixelSize: 16
            font.bold: button.marker === "**"
            font.italic: button.marker === "_"
            font.underline: button.marker === "__"
            font.strikeout: button.marker === "~~"
            color: button.active ? Theme.accent : Theme.textSecondary
        }
        TapHandler { onTapped: editor.format(button.marker) }
    }
    component RemoveBadge: Rectangle {
        property var removeAction: null
        anchors { top: parent.top; right: parent.right; margins: -4 }
        width: 20; height: 20; radius: 10; color: Theme.contrastFill
        Accessible.role: Accessible.Button
        Accessible.name: I18n.t("delete") + I18n.refresh
        Accessible.onPressAction: removeAction()
        AppIcon { anchors.centerIn: parent; width: 10; height: 10; name: "closeX"; color: Theme.textOnAccent }
        HoverHandler { cursorShape: Qt.PointingHandCursor }
        TapHandler { onTapped: parent.removeAction() }
    }
    component Attachments: Row {
        id: strip
        property bool live: true
        spacing: 10
        Repeater {
            model: editor.pictureItems
            delegate: Item {
                required property var modelData
                objectName: strip.live ? "postPicture" : ""
                width: 64; height: 64
                ChatPicture { anchors.fill: parent; source: parent.modelData.url || ""; radius: Theme.radiusS }
                RemoveBadge {
                    objectName: strip.live ? "postAttachmentRemove" : ""
                    removeAction: () => editor.run(editor.onDeleteImg, parent.modelData.id || 0)
                }
            }
        }
        Repeater {
            model: editor.documentItems
            delegate: Rectangle {
                required property var modelData
                objectName: strip.live ? "postDocument" : ""
                width: 64; height: 64; radius: Theme.radiusS; color: Theme.contrastFill
                AppIcon { anchors.horizontalCenter: parent.horizontalCenter; y: 10; width: 24; height: 24; name: "voicePlay"; color: Theme.textOnAccent }
                Text {
                    textFormat: Text.PlainText
                    anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 4 }
                    text: parent.modelData.name; elide: Text.ElideRight; horizontalAlignment: Text.AlignHCenter
                    font: TextStyles.regular(Theme.fontSmall); color: Theme.textOnAccent
                }
                RemoveBadge {
                    objectName: strip.live ? "postAttachmentRemove" : ""
                    removeAction: () => editor.run(editor.removeDocument, parent.modelData.id)
                }
            }
        }
    }

    // ---- The sheet ----
    Item {
        id: sheetForm
        visible: !editor.inline
        anchors.fill: parent
        Rectangle {
            objectName: "sheetHandle"
            visible: !editor.inDesktopDialog
            anchors.horizontalCenter: parent.horizontalCenter
            y: 8; width: 40; height: 4; radius: 2; color: Theme.borderStrong
        }
        Item {
            id: sheetHeader
            y: editor.inDesktopDialog ? 8 : 16
            width: parent.width; height: 52
            AppIcon {
                objectName: "newPostClose"
                x: 16; anchors.verticalCenter: parent.verticalCenter
                width: 24; height: 24; name: "closeSquare"; color: Theme.textSecondary
                Accessible.role: Accessible.Button
                Accessible.name: I18n.t("close") + I18n.refresh
                Accessible.onPressAction: editor.close()
                MouseArea { anchors.fill: parent; anchors.margins: -6; onClicked: editor.close() }
            }
            Column {
                anchors.centerIn: parent
                width: parent.width - 128
                Text {
                    width: parent.width; horizontalAlignment: Text.AlignHCenter
                    text: I18n.t("new_post") + I18n.refresh
                    font: TextStyles.bold(Theme.fontTitle); color: Theme.textPrimary
                    Accessible.role: Accessible.Heading; Accessible.name: text
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "newPostHeaderLine"
                    visible: editor.headerLine.length > 0
                    width: parent.width; horizontalAlignment: Text.AlignHCenter
                    text: editor.headerLine; elide: Text.ElideRight; maximumLineCount: 1
                    font: TextStyles.regular(Theme.fontCaption); color: Theme.textSecondary
                }
            }
            Rectangle {
                objectName: "newPostSend"
                anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
                width: 36; height: 36; radius: 18
                color: editor.canPost ? Theme.accent : Theme.neutral
                Accessible.role: Accessible.Button
                Accessible.name: I18n.t("send") + I18n.refresh
                Accessible.onPressAction: editor.post()
                AppIcon { anchors.centerIn: parent; width: 18; height: 18; name: "composerSend"; color: editor.canPost ? Theme.textOnAccent : Theme.textDisabled }
                MouseArea { anchors.fill: parent; enabled: editor.canPost; onClicked: editor.post() }
            }
        }
        Flickable {
            id: sheetScroll
            anchors { top: sheetHeader.bottom; left: parent.left; right: parent.right; bottom: sheetBottom.top; leftMargin: 20; rightMargin: 20 }
            contentHeight: sheetFields.height
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            Column {
                id: sheetFields
                width: sheetScroll.width
                spacing: 8
                // The fields live here in the sheet and move to the box's column in the inline form.
                Item { id: sheetSubjectSlot; width: parent.width; height: childrenRect.height }
                Item { id: sheetBodySlot; width: parent.width; height: childrenRect.height }
            }
        }
        Column {
            id: sheetBottom
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom; bottomMargin: 8; leftMargin: 16; rightMargin: 16 }
            spacing: 8
            Item { id: sheetMentionSlot; width: parent.width; height: childrenRect.height }
            Flickable {
                objectName: "newPostAttachments"
                visible: editor.pictureItems.length > 0 || editor.documentItems.length > 0
                width: parent.width; height: visible ? 72 : 0
                contentWidth: sheetAttachments.width; clip: true
                Attachments { id: sheetAttachments; y: 4; live: !editor.inline }
            }
            Row {
                spacing: 4
                Rectangle {
                    objectName: "newPostGallery"
                    width: 32; height: 32; radius: Theme.radiusS; color: Theme.transparent
                    Accessible.role: Accessible.Button
                    Accessible.name: I18n.t("send_media") + I18n.refresh
                    Accessible.onPressAction: editor.run(editor.addImages)
                    AppIcon { anchors.centerIn: parent; width: 22; height: 22; name: "gallery"; color: Theme.textSecondary }
                    MouseArea { anchors.fill: parent; onClicked: editor.run(editor.addImages) }
                }
                Repeater { model: ChatComponents.postMarkers; delegate: FormatButton { live: !editor.inline } }
            }
        }
    }

    // ---- The box ----
    Rectangle {
        id: boxForm
        visible: editor.inline
        anchors.fill: parent
        radius: Theme.radiusM; color: Theme.surface; border.color: Theme.border
        Column {
            id: boxColumn
            x: 12; y: 12; width: parent.width - 24
            spacing: 8
            Item { id: boxSubjectSlot; width: parent.width; height: childrenRect.height }
            Rectangle { width: parent.width; height: 1; color: Theme.divider }
            Flickable {
                width: parent.width; height: 72
                contentWidth: boxAttachments.width; clip: true
                Row {
                    id: boxAttachments
                    y: 4; spacing: 10
                    Attachments { live: editor.inline }
                    Rectangle {
                        objectName: "newPostAdd"
                        width: 64; height: 64; radius: Theme.radiusS
                        color: addHover.hovered ? Theme.surfaceAlt : Theme.surfaceField
                        border.color: Theme.borderField
                        Accessible.role: Accessible.Button
                        Accessible.name: I18n.t("desktop_attach") + I18n.refresh
                        Accessible.onPressAction: editor.run(editor.addImages)
                        AppIcon { anchors.centerIn: parent; width: 22; height: 22; name: "plusIcon"; color: Theme.textSecondary }
                        HoverHandler { id: addHover; cursorShape: Qt.PointingHandCursor }
                        ToolTip.visible: addHover.hovered
                        ToolTip.text: I18n.t("desktop_attach") + I18n.refresh
                        TapHandler { onTapped: editor.run(editor.addImages) }
                    }
                }
            }
            Rectangle { width: parent.width; height: 1; color: Theme.divider }
            Item { id: boxBodySlot; width: parent.width; height: childrenRect.height }
            Item { id: boxMentionSlot; width: parent.width; height: childrenRect.height }
            Row {
                width: parent.width
                spacing: 4
                Repeater { model: ChatComponents.postMarkers; delegate: FormatButton { live: editor.inline } }
                Rectangle {
                    id: emojiButton
                    objectName: "newPostEmoji"
                    width: 32; height: 32; radius: Theme.radiusS; color: Theme.transparent
                    Accessible.role: Accessible.Button
                    Accessible.name: I18n.t("add_emoji") + I18n.refresh
                    Accessible.onPressAction: editor.pickEmoji(emojiButton)
                    Text { anchors.centerIn: parent; text: "\u263A"; font.pixelSize: 18; color: Theme.textSecondary }
                    MouseArea { anchors.fill: parent; onClicked: editor.pickEmoji(emojiButton) }
                }
                Item { width: parent.width - 5 * 36 - cancelButton.width - postButton.width - 8; height: 1 }
                Text {
                    id: cancelButton
                    objectName: "newPostCancel"
                    anchors.verticalCenter: parent.verticalCenter
                    text: I18n.t("cancel") + I18n.refresh
                    font: TextStyles.medium(Theme.fontBody); color: Theme.textSecondary
                    rightPadding: 8
                    Accessible.role: Accessible.Button
                    Accessible.name: text
                    Accessible.onPressAction: editor.close()
                    MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: editor.close() }
                }
                Rectangle {
                    id: postButton
                    objectName: "newPostPost"
                    width: postRow.implicitWidth + 24; height: 34; radius: 17
                    color: Theme.accent
                    opacity: editor.canPost ? 1 : 0.4
                    Accessible.role: Accessible.Button
                    Accessible.name: I18n.t("post_key") + I18n.refresh
                    Accessible.onPressAction: editor.post()
                    Row {
                        id: postRow
                        anchors.centerIn: parent; spacing: 6
                        Text { text: I18n.t("post_key") + I18n.refresh; font: TextStyles.medium(Theme.fontBody); color: Theme.textOnAccent }
                        AppIcon { anchors.verticalCenter: parent.verticalCenter; width: 14; height: 14; name: "arrowUp"; color: Theme.textOnAccent }
                    }
                    MouseArea { anchors.fill: parent; enabled: editor.canPost; cursorShape: Qt.PointingHandCursor; onClicked: editor.post() }
                }
            }
        }
    }

    // ---- The fields and the suggestions, placed in the form's slots ----
    Field {
        id: subject
        objectName: "newPostSubject"
        parent: editor.inline ? boxSubjectSlot : sheetSubjectSlot
        width: parent ? parent.width : 0
        placeholderText: I18n.t("add_subject") + I18n.refresh
        font: TextStyles.bold(Theme.fontBodyLarge)
        onTextChanged: editor.revision++
        Keys.onReturnPressed: (event) => {
            if (event.modifiers & (Qt.ControlModifier | Qt.MetaModifier)) { editor.boxKey(event); return }
            body.forceActiveFocus()
        }
        KeyNavigation.tab: body
    }
    // The body grows with its lines from its least height; past its most (12 lines in the box) it
    // scrolls, following the caret.
    Flickable {
        id: bodyScroll
        objectName: "newPostBodyScroll"
        parent: editor.inline ? boxBodySlot : sheetBodySlot
        width: parent ? parent.width : 0
        readonly property int minLines: editor.inline ? 2 : 6
        readonly property int maxLines: editor.inline ? 12 : 100000
        height: Math.min(Math.max(minLines, body.lineCount), maxLines) * bodyMetrics.lineSpacing + body.topPadding + body.bottomPadding
        contentWidth: width
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        FontMetrics { id: bodyMetrics; font: body.font }
        TextArea.flickable: Field {
            id: body
            objectName: "newPostBody"
            placeholderText: (editor.inline ? I18n.ta("new_post_hint_channel", [editor.title]) : I18n.t("new_post_hint")) + I18n.refresh
            font: TextStyles.regular(Theme.fontBody)
            onActiveFocusChanged: if (activeFocus) editor.bodyHadCaret = true
        }
    }
    MentionSuggestionsWidget {
        objectName: "postMentionSuggestions"
        parent: editor.inline ? boxMentionSlot : sheetMentionSlot
        visible: suggestions.length > 0
        width: parent ? parent.width : 0
        height: visible ? suggestions.length * rowHeight + 8 : 0
        suggestions: editor.suggestions
        pickAction: (index) => editor.pickMention(index)
    }
}
