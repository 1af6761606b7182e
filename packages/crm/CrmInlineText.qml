import QtQuick
import Tarvo.UiKit
import Tarvo.Crm
// A field's text edited in place: borderless, "…" while empty. When it loses the focus, a text
// that differs (beyond leading and trailing blanks) from the stored one goes to the editor's
// submitText; a refused save puts the stored text back unless the member is typing again. A new
// stored text replaces the shown one only while the field is not focused.
Item {
    id: field
    property string key
    property string label
    property string text
    property bool multiline: false
    property string keyboard: "text"
    property var editor: null
    width: parent ? parent.width : 0
    implicitHeight: Math.max(ScreenUtil.r(20), Math.min(edit.contentHeight, edit.font.pixelSize * 1.4 * (multiline ? 4 : 1)))
    height: implicitHeight
    clip: true

    function submit() {
        const typed = edit.text.trim()
        if (typed === field.text.trim()) return
        if (field.editor) field.editor.submitText(field.key, typed)
    }
    onTextChanged: if (!edit.activeFocus) edit.text = field.text
    Component.onCompleted: edit.text = field.text

    Connections {
        target: field.editor
        ignoreUnknownSignals: true
        function onSaveFailed(key) { if (key === field.key && !edit.activeFocus) edit.text = field.text }
    }

    TextEdit {
        id: edit
        objectName: "crmInlineText_" + field.key
        width: parent.width
        wrapMode: field.multiline ? TextEdit.Wrap : TextEdit.NoWrap
        textFormat: TextEdit.PlainText
        font: MiniAppText.rowTitle(500)
        color: MiniAppText.dark
        selectByMouse: true
        inputMethodHints: field.keyboard === "phone" ? Qt.ImhDialableCharactersOnly
                        : field.keyboard === "number" ? Qt.ImhFormattedNumbersOnly
                        : field.keyboard === "email" ? Qt.ImhEmailCharactersOnly
                        : field.keyboard === "url" ? Qt.ImhUrlCharactersOnly : Qt.ImhNone
        Accessible.role: Accessible.EditableText
        Accessible.name: field.label
        Keys.onReturnPressed: (event) => {
            if (field.multiline && !(event.modifiers & Qt.ControlModifier)) { event.accepted = false; return }
            edit.focus = false
        }
        Keys.onEnterPressed: (event) => { edit.focus = false }
        Keys.onEscapePressed: edit.focus = false
        onActiveFocusChanged: if (!activeFocus) field.submit()
    }
    Text {
        visible: edit.text.length === 0 && !edit.activeFocus
        text: "…"; font: MiniAppText.body(14); color: MiniAppText.grey
    }
}
