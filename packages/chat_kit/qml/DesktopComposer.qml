import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.ChatKit
// The desktop message input floating over the bottom of the list: emoji and attach buttons, a
// field of one to eight lines, and one action slot (send, stop, the microphone, or the recording's
// send). Enter sends, Shift+Enter breaks the line, Up in an empty field edits the last message.
// It publishes its height to the list's model so the last messages stay visible above it.
Item {
    id: composer
    objectName: "desktopComposer"
    property ChatRowModel chatModel: null
    property string hint
    property bool enabled: true
    property var sendAction: null         // (trimmed text)
    property var attachAction: null       // (button item); none: no attach button
    property var emojiAction: null        // (button item)
    property var stopAction: null         // a running operation can be stopped
    property var deleteImageAction: null  // (picture id)
    property var pasteMediaAction: null   // () → promise of a flag, or a flag
    property var editLastAction: null     // () → flag
    property var images: []               // [{id, url}]
    property bool hasDocuments: false
    property Component header: null
    property Component attachments: null
    property Component idleActionButton: null
    property bool isRecording: false
    property Component recordingContent: null
    property Component recordingActionButton: null
    readonly property alias field: field
    readonly property alias textController: controller
    readonly property bool hasContent: field.text.trim().length > 0 || images.length > 0 || hasDocuments
    readonly property string slot: isRecording ? "recording" : stopAction !== null ? "stop"
        : hasContent || !enabled || idleActionButton === null ? "send" : "idle"

    anchors { left: parent ? parent.left : undefined; right: parent ? parent.right : undefined; bottom: parent ? parent.bottom : undefined }
    height: outer.height
    onHeightChanged: if (chatModel) chatModel.composerHeight = height
    Component.onCompleted: if (chatModel) chatModel.composerHeight = height

    function send() {
        if (!enabled || stopAction !== null || !hasContent) return
        const text = field.text.trim()
        if (sendAction) sendAction(text)
        controller.clear()
    }
    function pasteText() { field.paste() }

    ComposerTextController { id: controller; textArea: field }

    Column {
        id: outer
        x: 24; width: composer.width - 48
        topPadding: 8; bottomPadding: 20
        spacing: 6
        Loader { active: composer.header !== null; sourceComponent: composer.header; width: parent.width }
        Rectangle {
            objectName: "composer-box"
            width: parent.width
            height: boxColumn.height
            radius: 24
            color: Theme.surface
            border.color: Theme.border
            Column {
                id: boxColumn
                width: parent.width
                Column {
                    objectName: "composer-attachments"
                    visible: !composer.isRecording && (composer.images.length > 0 || composer.attachments !== null)
                    x: 16; topPadding: 12; width: parent.width - 32
                    spacing: 8
                    Flow {
                        width: parent.width; spacing: 8
                        visible: composer.images.length > 0
                        // Kept by the picture's id, or its address when it has none: the
                        // thumbnails that stay are not loaded again when one is removed.
                        Repeater {
                            model: VariantRowsModel {
                                key: "key"
                                rows: composer.images.map(i => ({ key: i.id !== undefined && i.id !== null ? "id:" + i.id : "url:" + (i.url || ""),
                                                                  id: i.id, url: i.url }))
                            }
                            delegate: Item {
                                id: pending
                                required property var row
                                readonly property var modelData: row
                                objectName: "pendingImage"
                                width: 72; height: 72
                                ChatPicture { y: 8; width: 64; height: 64; radius: 8; source: pending.modelData.url || "" }
                                Rectangle {
                                    objectName: "pendingImageRemove"
                                    visible: pending.modelData.id !== undefined && pending.modelData.id !== null
                                    anchors { right: parent.right; top: parent.top }
                                    width: 20; height: 20; radius: 10; color: Theme.contrastFill
                                    AppIcon { anchors.centerIn: parent; width: 12; height: 12; name: "closeX"; color: Theme.textOnAccent }
                                    HoverHandler { cursorShape: Qt.PointingHandCursor }
                                    TapHandler { onTapped: if (composer.deleteImageAction) composer.deleteImageAction(pending.modelData.id) }
                                }
                            }
                        }
                    }
                    Loader { active: composer.attachments !== null; sourceComponent: composer.attachments; width: parent.width }
                }
                Row {
                    objectName: "composer-field"
                    x: 5; width: parent.width - 10
                    topPadding: 5; bottomPadding: 5
                    spacing: 0
                    RoundButtonItem {
                        id: emojiButton
                        objectName: "composerEmoji"
                        visible: !composer.isRecording
                        anchors.bottom: parent.bottom; anchors.bottomMargin: 5
                        buttonWidth: 32; iconName: "smileFace"; iconColor: Theme.textSecondary; iconScale: 0.55; tip: I18n.t("add_emoji") + I18n.refresh
                        action: () => { if (composer.emojiAction) composer.emojiAction(emojiButton) }
                    }
                    RoundButtonItem {
                        id: attachButton
                        objectName: "composerAttach"
                        visible: !composer.isRecording && composer.attachAction !== null
                        anchors.bottom: parent.bottom; anchors.bottomMargin: 5
                        buttonWidth: 32; iconName: "plusIcon"; iconColor: Theme.textSecondary; iconScale: 0.55; tip: I18n.t("desktop_attach") + I18n.refresh
                        action: () => composer.attachAction(attachButton)
                    }
                    Item {
                        width: parent.width - (emojiButton.visible ? 32 : 0) - (attachButton.visible ? 32 : 0) - 44
                        height: Math.max(40, composer.isRecording ? 40 : scroll.height)
                        ScrollView {
                            id: scroll
                            visible: !composer.isRecording
                            width: parent.width
                            // One line is 40 high, like the buttons; up to eight lines, then it scrolls.
                            height: Math.min(field.implicitHeight, 8 * field.lineHeight + field.topPadding + field.bottomPadding)
                            TextArea {
                                id: field
                                objectName: "composerField"
                                readonly property real lineHeight: Math.ceil(fontMetrics.height * 1.0)
                                enabled: composer.enabled
                                placeholderText: composer.hint
                                placeholderTextColor: Theme.textHint
                                wrapMode: TextEdit.Wrap
                                font.pixelSize: 15
                                topPadding: (40 - lineHeight) / 2
                                bottomPadding: (40 - lineHeight) / 2
                                leftPadding: 8; rightPadding: 8
                                background: null
                                color: Theme.chatText
                                FontMetrics { id: fontMetrics; font: field.font }
                                Keys.onPressed: (event) => {
                                    const plainEnter = (event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                                        && !(event.modifiers & (Qt.ShiftModifier | Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier))
                                    if (plainEnter) { composer.send(); event.accepted = true; return }
                                    if (event.key === Qt.Key_Up && field.length === 0 && !(event.modifiers & Qt.ShiftModifier) && composer.editLastAction) {
                                        event.accepted = composer.editLastAction() === true
                                        return
                                    }
                                    if (event.matches(StandardKey.Paste) && composer.pasteMediaAction) {
                                        event.accepted = true
                                        const answer = composer.pasteMediaAction()
                                        const then = (taken) => { if (taken !== true) field.paste() }
                                        if (answer && typeof answer.then === "function") answer.then(then)
                                        else then(answer)
                                    }
                                }
                            }
                        }
                        Loader { visible: composer.isRecording; active: composer.isRecording; sourceComponent: composer.recordingContent; width: parent.width; height: 40 }
                    }
                    Item { width: 4; height: 1 }
                    ComposerActionSlot {
                        key: composer.slot
                        width: 40; height: 40
                        anchors.bottom: parent.bottom; anchors.bottomMargin: 5
                        swapDuration: 180
                        control: composer.slot === "recording" ? composer.recordingActionButton
                            : composer.slot === "stop" ? stopButton
                            : composer.slot === "idle" ? composer.idleActionButton : sendButton
                    }
                }
            }
        }
    }
    Component {
        id: sendButton
        RoundButtonItem { objectName: "composerSend"; fill: Theme.accent; iconName: "composerSend"; tip: I18n.t("send") + I18n.refresh; action: () => composer.send() }
    }
    Component {
        id: stopButton
        RoundButtonItem { objectName: "composerStop"; fill: Theme.contrastFill; iconName: "stopSquare"; tip: I18n.t("stop") + I18n.refresh; action: () => composer.stopAction() }
    }
}
