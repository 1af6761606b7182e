import QtQuick
import QtQuick.Controls.Basic
import Tarvo.Mail

// The chips of a recipient row and the text input after them, wrapping onto more lines.
Flow {
    id: input
    property MailComposeModel compose
    property MailRecipientField field
    property string hint
    readonly property alias editor: editor
    spacing: 4
    Repeater {
        model: input.field ? input.field.chips : []
        Rectangle {
            objectName: "mailChip"
            height: 24; radius: 12
            width: chipRow.implicitWidth + 10
            color: MailTheme.selected
            ToolTip.visible: chipHover.hovered
            ToolTip.delay: 500
            ToolTip.text: modelData.email
            HoverHandler { id: chipHover }
            Row {
                id: chipRow
                x: 2; anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                MailAvatar { address: modelData; size: 20 }
                Text { textFormat: Text.PlainText; anchors.verticalCenter: parent.verticalCenter; text: modelData.display; color: MailTheme.text; font.family: MailTheme.family; font.pixelSize: 12 }
                MailIconButton { anchors.verticalCenter: parent.verticalCenter; iconName: "close"; tip: "Remove"; boxSize: 18; iconSize: 10; onClicked: input.field.remove(modelData.email) }
            }
        }
    }
    Connections {
        target: input.field
        function onChanged() {
            if (editor.text !== input.field.text) {
                editor.text = input.field.text
                editor.cursorPosition = editor.text.length
            }
        }
    }
    TextInput {
        id: editor
        objectName: "mailRecipientText_" + (input.field ? input.field.name : "")
        width: Math.max(120, contentWidth + 8)
        height: 24
        verticalAlignment: TextInput.AlignVCenter
        color: MailTheme.text
        font.family: MailTheme.family; font.pixelSize: 13
        Accessible.role: Accessible.EditableText
        Accessible.name: input.hint
        Component.onCompleted: text = input.field ? input.field.text : ""
        onTextEdited: input.field.edited(text)
        onActiveFocusChanged: {
            if (activeFocus) input.compose.focusGained(input.field.name)
            else input.compose.focusLost(input.field.name)
        }
        Keys.onPressed: event => {
            const atStart = selectionStart === 0 && selectionEnd === 0 && cursorPosition === 0
            if (input.compose.key(input.field.name, event.key, atStart)) { event.accepted = true; return }
            if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                input.compose.submitted(input.field.name)
                event.accepted = true
            }
        }
        Text {
            textFormat: Text.PlainText
            visible: editor.text.length === 0 && input.field && input.field.chips.length === 0
            anchors.verticalCenter: parent.verticalCenter
            text: input.hint
            color: MailTheme.disabled
            font: editor.font
        }
    }
}
