import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// A labelled text field of the tasks sheets: the label above, the input in a rounded box with its
// placeholder; `validator` and `maximumLength` limit what can be typed.
Column {
    id: field
    property string labelKey
    property string hintKey
    property alias text: input.text
    property alias validator: input.validator
    property alias maximumLength: input.maximumLength
    property alias input: input
    property int lines: 1
    signal edited(string text)
    spacing: 6
    Text { textFormat: Text.PlainText; text: I18n.t(field.labelKey) + I18n.refresh; font: TextStyles.medium(Theme.fontSmall); color: Theme.textSecondary }
    Rectangle {
        width: field.width; height: field.lines === 1 ? 44 : 20 * field.lines + 20
        radius: Theme.radiusM; color: Theme.surface
        border.width: 1; border.color: input.activeFocus ? Theme.accentMiniApp : Theme.border
        TextEdit {
            id: input
            property var validator: null
            property int maximumLength: 0
            objectName: field.objectName + "Input"
            anchors { fill: parent; margins: 12 }
            verticalAlignment: field.lines === 1 ? TextEdit.AlignVCenter : TextEdit.AlignTop
            wrapMode: field.lines === 1 ? TextEdit.NoWrap : TextEdit.Wrap
            font: TextStyles.regular(Theme.fontBody); color: Theme.textPrimary
            clip: true
            Accessible.role: Accessible.EditableText
            Accessible.name: I18n.t(field.labelKey) + I18n.refresh
            Keys.onReturnPressed: event => { event.accepted = field.lines === 1 }
            onTextChanged: {
                if (!activeFocus) return
                let value = text
                if (validator) value = value.split("").filter(c => validator.test(c)).join("")
                if (maximumLength > 0 && value.length > maximumLength) value = value.slice(0, maximumLength)
                if (value !== text) { const at = Math.min(cursorPosition, value.length); text = value; cursorPosition = at; return }
                field.edited(text)
            }
            Text {
                textFormat: Text.PlainText
                visible: input.text.length === 0
                text: I18n.t(field.hintKey) + I18n.refresh
                font: input.font; color: Theme.textHint
            }
        }
    }
}
