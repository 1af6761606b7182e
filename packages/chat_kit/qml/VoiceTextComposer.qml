import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.ChatKit
// The phone-layout input (also the voice agent's): pending pictures in a small carousel, pending
// documents, a field of up to twelve lines and one action. Plain look: a rounded field and a
// separate round send (or stop) button. Outlined look: the attach control and the action inside
// the field's edges, and a recording mode in which the recording bar fades in over the field.
Item {
    id: composer
    objectName: "voiceTextComposer"
    property ChatRowModel chatModel: null
    property string hint
    property bool sending: false
    property var images: []               // [{id, url}]
    property bool hasPendingFiles: false
    property bool enabled: true
    property bool outlined: false
    property var sendAction: null         // (trimmed text)
    property var stopAction: null
    property var deleteImageAction: null  // (picture id)
    property var pasteAction: null        // () → promise of a flag, or a flag
    property Component header: null
    property Component topRow: null
    property Component attachments: null
    property Component prefixIcon: null
    property Component idleActionButton: null
    property bool isRecording: false
    property Component recordingContent: null
    property Component recordingActionButton: null
    readonly property alias field: field
    readonly property alias textController: controller
    readonly property real actionSize: ScreenUtil.h(40)
    readonly property real actionInset: ScreenUtil.h(4)
    readonly property bool hasPendingContent: images.length > 0 ? true : hasPendingFiles
    readonly property bool hasContent: field.text.trim().length > 0 || hasPendingContent
    readonly property bool showRecording: outlined && isRecording && recordingContent !== null
    readonly property string slot: isRecording && recordingActionButton !== null ? "recording"
        : sending ? "stop" : hasContent ? "send" : idleActionButton !== null ? "idle" : "send"

    anchors { left: parent ? parent.left : undefined; right: parent ? parent.right : undefined; bottom: parent ? parent.bottom : undefined }
    height: column.height
    onHeightChanged: if (chatModel) chatModel.composerHeight = height
    Component.onCompleted: if (chatModel) chatModel.composerHeight = height

    function handleSend() {
        if (!enabled || sending) return
        const text = field.text.trim()
        if (text.length === 0 && !hasPendingContent) return
        if (sendAction) sendAction(text)
        controller.clear()
    }

    ComposerTextController { id: controller; textArea: field }

    Column {
        id: column
        x: 12; width: composer.width - 24
        bottomPadding: 10; topPadding: 6
        spacing: 6
        Loader { active: composer.header !== null; sourceComponent: composer.header; width: parent.width }
        Loader { active: !composer.outlined && composer.topRow !== null; sourceComponent: composer.topRow; width: parent.width }
        Row {
            width: parent.width
            spacing: 8
            Rectangle {
                id: box
                objectName: "composerBox"
                width: parent.width - (composer.outlined ? 0 : ScreenUtil.h(46) + 8)
                height: inputColumn.height + 8
                radius: ScreenUtil.r(22)
                color: Theme.surface
                border.color: composer.outlined ? Theme.border : Theme.transparent
                clip: true
                Column {
                    id: inputColumn
                    y: 4
                    width: parent.width
                    opacity: composer.showRecording ? 0 : 1
                    enabled: !composer.showRecording
                    Behavior on opacity { NumberAnimation { duration: 200 } }
                    ListView {
                        id: carousel
                        objectName: "imageCarousel"
                        x: 8; width: parent.width - 16
                        height: composer.images.length > 0 ? ScreenUtil.h(52) : 0
                        opacity: composer.images.length > 0 ? 1 : 0
                        Behavior on height { NumberAnimation { duration: 300 } }
                        Behavior on opacity { NumberAnimation { duration: 300 } }
                        orientation: ListView.Horizontal
                        spacing: 6
                        model: composer.images
                        add: Transition { NumberAnimation { property: "width"; from: 0; duration: 300 } NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 300 } }
                        remove: Transition { NumberAnimation { property: "opacity"; to: 0; duration: 300 } }
                        delegate: Item {
                            id: tile
                            required property var modelData
                            objectName: "carouselImage"
                            width: ScreenUtil.h(52); height: ScreenUtil.h(52)
                            ChatPicture { anchors.fill: parent; radius: 10; source: tile.modelData.url || "" }
                            Rectangle { anchors.fill: parent; radius: 10; color: Theme.veilLight }
                            AppIcon { anchors { top: parent.top; right: parent.right; margins: 2 } width: 16; height: 16; name: "closeCircleFilled" }
                            TapHandler {
                                enabled: tile.modelData.id !== undefined && tile.modelData.id !== null && composer.deleteImageAction !== null
                                onTapped: composer.deleteImageAction(tile.modelData.id)
                            }
                        }
                    }
                    Loader { active: composer.attachments !== null; sourceComponent: composer.attachments; width: parent.width }
                    Item {
                        width: parent.width
                        height: scroll.height
                        Loader {
                            id: prefix
                            active: composer.prefixIcon !== null
                            sourceComponent: composer.prefixIcon
                            anchors { left: parent.left; bottom: parent.bottom; bottomMargin: composer.outlined ? composer.actionInset - 4 : 0 }
                        }
                        ScrollView {
                            id: scroll
                            objectName: "composer-field"
                            x: prefix.active ? prefix.width : 0
                            width: parent.width - x - (composer.outlined ? composer.actionSize + composer.actionInset : 0)
                            height: Math.min(field.implicitHeight, 12 * fontMetrics.height + field.topPadding + field.bottomPadding)
                            TextArea {
                                id: field
                                objectName: "composerField"
                                enabled: composer.enabled
                                placeholderText: composer.hint.length > 0 ? composer.hint : I18n.t("type_message") + I18n.refresh
                                placeholderTextColor: Theme.textHint
                                wrapMode: TextEdit.Wrap
                                font.pixelSize: 15
                                color: Theme.chatText
                                background: null
                                topPadding: 10; bottomPadding: 10; leftPadding: 14; rightPadding: 10
                                FontMetrics { id: fontMetrics; font: field.font }
                                Keys.onPressed: (event) => {
                                    if (event.matches(StandardKey.Paste) && composer.pasteAction) {
                                        event.accepted = true
                                        const answer = composer.pasteAction()
                                        const then = (taken) => { if (taken !== true) field.paste() }
                                        if (answer && typeof answer.then === "function") answer.then(then)
                                        else then(answer)
                                    }
                                }
                            }
                        }
                    }
                }
                Loader {
                    objectName: "recordingContent"
                    active: composer.recordingContent !== null
                    sourceComponent: composer.recordingContent
                    anchors { left: parent.left; top: parent.top; bottom: parent.bottom; right: parent.right; rightMargin: composer.actionSize + composer.actionInset }
                    opacity: composer.showRecording ? 1 : 0
                    enabled: composer.showRecording
                    Behavior on opacity { NumberAnimation { duration: 200 } }
                }
                ComposerActionSlot {
                    visible: composer.outlined
                    key: composer.slot
                    width: composer.actionSize; height: composer.actionSize
                    anchors { right: parent.right; bottom: parent.bottom; margins: composer.actionInset }
                    control: !composer.outlined ? null
                        : composer.slot === "recording" ? composer.recordingActionButton
                        : composer.slot === "stop" ? outlinedStop
                        : composer.slot === "idle" ? composer.idleActionButton : outlinedSend
                }
            }
            Rectangle {
                objectName: composer.sending ? "composerStop" : "composerSend"
                visible: !composer.outlined
                anchors.bottom: box.bottom
                width: ScreenUtil.h(46); height: width; radius: width / 2
                color: Theme.surface
                AppIcon { visible: !composer.sending; anchors.centerIn: parent; width: 22; height: 22; name: "sendIcon" }
                Rectangle { visible: composer.sending; anchors.centerIn: parent; width: 14; height: 14; radius: 3; color: Theme.transparent; border.color: Theme.danger; border.width: 2 }
                Accessible.role: Accessible.Button
                Accessible.name: (composer.sending ? I18n.t("stop") : I18n.t("send")) + I18n.refresh
                TapHandler { onTapped: composer.sending ? (composer.stopAction && composer.stopAction()) : composer.handleSend() }
            }
        }
    }
    Component {
        id: outlinedSend
        Rectangle {
            objectName: "composerSend"
            radius: width / 2; color: Theme.accent
            Accessible.role: Accessible.Button
            Accessible.name: I18n.t("send") + I18n.refresh
            Accessible.onPressAction: composer.handleSend()
            AppIcon { anchors.centerIn: parent; width: 20; height: 20; name: "composerSend"; color: Theme.textOnAccent }
            TapHandler { onTapped: composer.handleSend() }
        }
    }
    Component {
        id: outlinedStop
        Rectangle {
            objectName: "composerStop"
            radius: width / 2; color: Theme.surface; border.color: Theme.border
            Rectangle { anchors.centerIn: parent; width: 12; height: 12; radius: 2; color: Theme.transparent; border.color: Theme.danger; border.width: 2 }
            Accessible.role: Accessible.Button
            Accessible.name: I18n.t("stop") + I18n.refresh
            Accessible.onPressAction: if (composer.stopAction) composer.stopAction()
            TapHandler { onTapped: if (composer.stopAction) composer.stopAction() }
        }
    }
}
