import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
import Tarvo.Conversation
// The member's own status: an emoji, a short text, five presets and when it clears by itself. The
// sheet only edits; saving hands the status to the member's status setting and closes on success,
// a refusal leaves everything as typed.
BaseViewBottomSheet {
    id: sheet
    objectName: "setStatusSheet"
    titleKey: "status_set_title"
    closeIcon: "closeThin"
    property SetStatusForm form: SetStatusForm {}
    Connections { target: sheet.form; function onDone() { Router.pop() } }
    body: Component {
        Column {
            id: content
            spacing: 12
            Row {
                width: parent.width
                spacing: 8
                Rectangle {
                    id: emojiButton
                    objectName: "statusEmojiButton"
                    width: 44; height: 44; radius: Theme.radiusM
                    color: Theme.surfaceAlt; border.color: Theme.border
                    Accessible.role: Accessible.Button
                    Accessible.name: sheet.form.emoji.length > 0 ? sheet.form.emoji : "emoji"
                    Accessible.onPressAction: pickEmoji()
                    function pickEmoji() {
                        picker.ask(emojiButton, (emoji) => { if (emoji) sheet.form.emoji = emoji })
                    }
                    Text {
                        textFormat: Text.PlainText
                        visible: sheet.form.emoji.length > 0
                        anchors.centerIn: parent
                        text: sheet.form.emoji; font.pixelSize: 22; font.family: "Noto Color Emoji"
                    }
                    AppIcon { visible: sheet.form.emoji.length === 0; anchors.centerIn: parent; width: 22; height: 22; name: "addReaction"; color: Theme.textSecondary }
                    MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: parent.pickEmoji() }
                }
                Rectangle {
                    width: parent.width - 52; height: 44; radius: Theme.radiusM
                    color: Theme.surface; border.color: Theme.border
                    TextField {
                        id: field
                        objectName: "statusTextField"
                        x: 8; width: parent.width - 16 - (clearIcon.visible ? 28 : 0)
                        anchors.verticalCenter: parent.verticalCenter
                        background: null
                        placeholderText: I18n.t("status_hint") + I18n.refresh
                        maximumLength: sheet.form.maxLength
                        text: sheet.form.text
                        font: TextStyles.regular(Theme.fontBody); color: Theme.textPrimary
                        onTextEdited: sheet.form.text = text
                        onAccepted: sheet.form.save()
                        Component.onCompleted: if (!sheet.form.hadStatus) forceActiveFocus()
                    }
                    AppIcon {
                        id: clearIcon
                        objectName: "statusClearInputs"
                        visible: sheet.form.showClearIcon
                        anchors.right: parent.right; anchors.rightMargin: 10; anchors.verticalCenter: parent.verticalCenter
                        width: 18; height: 18; name: "closeCircle"; color: Theme.textSecondary
                        Accessible.role: Accessible.Button
                        Accessible.name: I18n.t("clear") + I18n.refresh
                        Accessible.onPressAction: sheet.form.clearInputs()
                        MouseArea { anchors.fill: parent; anchors.margins: -6; onClicked: sheet.form.clearInputs() }
                    }
                }
            }
            Column {
                width: parent.width
                Repeater {
                    model: sheet.form.presets
                    delegate: Rectangle {
                        required property var modelData
                        required property int index
                        objectName: "statusPreset_" + index
                        width: content.width; height: 40; radius: Theme.radiusS
                        color: presetArea.containsMouse ? Theme.surfaceAlt : Theme.transparent
                        Accessible.role: Accessible.Button
                        Accessible.name: I18n.t(modelData.textKey) + I18n.refresh
                        Accessible.onPressAction: sheet.form.usePreset(index)
                        Row {
                            id: presetRow
                            x: 8; width: parent.width - 16; anchors.verticalCenter: parent.verticalCenter
                            spacing: 10
                            Text { id: presetEmoji; textFormat: Text.PlainText; text: modelData.emoji; font.pixelSize: 18; font.family: "Noto Color Emoji"; anchors.verticalCenter: parent.verticalCenter }
                            Text {
                                textFormat: Text.PlainText
                                objectName: "statusPresetText"
                                // One line: a long translation gives way before the clear-after label.
                                width: Math.min(implicitWidth, presetRow.width - presetEmoji.width - presetClears.width - 2 * presetRow.spacing)
                                maximumLineCount: 1
                                anchors.verticalCenter: parent.verticalCenter
                                text: I18n.t(modelData.textKey) + I18n.refresh
                                elide: Text.ElideRight
                                font: TextStyles.medium(Theme.fontBody); color: Theme.textPrimary
                            }
                            Text {
                                id: presetClears
                                textFormat: Text.PlainText
                                anchors.verticalCenter: parent.verticalCenter
                                text: "— " + I18n.t(modelData.clearAfterKey) + I18n.refresh
                                font: TextStyles.regular(Theme.fontBody); color: Theme.textSecondary
                            }
                        }
                        MouseArea { id: presetArea; anchors.fill: parent; hoverEnabled: true; cursorShape: Qt.PointingHandCursor; onClicked: sheet.form.usePreset(index) }
                    }
                }
            }
            Text { text: I18n.t("status_clear_after") + I18n.refresh; font: TextStyles.bold(Theme.fontBody); color: Theme.textPrimary }
            Flow {
                width: parent.width
                spacing: 8
                Repeater {
                    model: sheet.form.clearAfterKeys
                    delegate: Rectangle {
                        required property string modelData
                        required property int index
                        readonly property bool chosen: sheet.form.clearAfter === index
                        objectName: "statusClearAfter_" + index
                        width: chipText.implicitWidth + 24; height: 32; radius: 16
                        color: chosen ? Theme.accent : Theme.surface
                        border.color: chosen ? Theme.accent : Theme.border
                        Accessible.role: Accessible.Button
                        Accessible.name: chipText.text
                        Accessible.checkable: true
                        Accessible.checked: chosen
                        Accessible.onPressAction: sheet.form.clearAfter = index
                        Text {
                            id: chipText
                            textFormat: Text.PlainText
                            anchors.centerIn: parent
                            text: I18n.t(parent.modelData) + I18n.refresh
                            font: TextStyles.medium(Theme.fontCaption)
                            color: parent.chosen ? Theme.textOnAccent : Theme.textPrimary
                        }
                        MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: sheet.form.clearAfter = parent.index }
                    }
                }
            }
            Item {
                width: parent.width; height: 44
                Text {
                    objectName: "statusClear"
                    visible: sheet.form.hadStatus
                    anchors.verticalCenter: parent.verticalCenter
                    text: I18n.t("status_clear") + I18n.refresh
                    font: TextStyles.medium(Theme.fontBody)
                    color: Theme.danger; opacity: sheet.form.saving ? 0.5 : 1
                    Accessible.role: Accessible.Button
                    Accessible.name: text
                    Accessible.onPressAction: if (!sheet.form.saving) sheet.form.clear()
                    MouseArea { anchors.fill: parent; anchors.margins: -6; enabled: !sheet.form.saving; onClicked: sheet.form.clear() }
                }
                Rectangle {
                    objectName: "statusSave"
                    readonly property bool live: sheet.form.canSave && !sheet.form.saving
                    anchors.right: parent.right
                    width: 110; height: 44; radius: Theme.radiusM
                    color: live ? Theme.accent : Theme.neutral
                    Accessible.role: Accessible.Button
                    Accessible.name: I18n.t("save") + I18n.refresh
                    Accessible.onPressAction: if (live) sheet.form.save()
                    Text {
                        visible: !sheet.form.saving
                        anchors.centerIn: parent
                        text: I18n.t("save") + I18n.refresh
                        font: TextStyles.bold(Theme.fontBody)
                        color: parent.live ? Theme.textOnAccent : Theme.textSecondary
                    }
                    LoadingIndicatorWidget { visible: sheet.form.saving; anchors.centerIn: parent; width: 20; height: 20 }
                    MouseArea { anchors.fill: parent; enabled: parent.live; cursorShape: Qt.PointingHandCursor; onClicked: sheet.form.save() }
                }
            }
        }
    }
    EmojiPickerPopup { id: picker; objectName: "statusEmojiPicker" }
}
