import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// A labelled text field of the tasks sheets: the label above (with `noteKey`, a word after it in a
// lighter style), the input in a rounded box with its placeholder; `validator` and `maximumLength`
// limit what can be typed. A field of several lines is `lines` high and grows with its text up to
// `maxLines`, after which it scrolls to keep the cursor in view.
Column {
    id: field
    property string labelKey
    property string noteKey
    property string hintKey
    property alias text: input.text
    property alias validator: input.validator
    property alias maximumLength: input.maximumLength
    property alias input: input
    property int lines: 1
    property int maxLines: lines
    // The lines the box shows now.
    readonly property int shownLines: Math.min(Math.max(input.lineCount, lines), Math.max(lines, maxLines))
    signal edited(string text)
    spacing: 6
    Row {
        spacing: 4
        Text { textFormat: Text.PlainText; text: I18n.t(field.labelKey) + I18n.refresh; font: TextStyles.medium(Theme.fontSmall); color: Theme.textSecondary }
        Text {
            objectName: field.objectName + "Note"
            textFormat: Text.PlainText
            visible: field.noteKey.length > 0
            text: visible ? I18n.t(field.noteKey) + I18n.refresh : ""
            font: TextStyles.regular(Theme.fontSmall); color: Theme.textHint
        }
    }
    Rectangle {
        objectName: field.objectName + "Box"
        width: field.width; height: field.lines === 1 ? 44 : Math.ceil(metrics.lineSpacing * field.shownLines) + 24
        FontMetrics { id: metrics; font: input.font }
        radius: Theme.radiusM; color: Theme.surface
        border.width: 1; border.color: input.activeFocus ? Theme.accentMiniApp : Theme.border
        Flickable {
            id: scroller
            anchors { fill: parent; margins: 12 }
            contentWidth: width; contentHeight: input.height
            clip: true
            interactive: contentHeight > height
            boundsBehavior: Flickable.StopAtBounds
            function keepInView(r) {
                if (contentY > r.y) contentY = r.y
                else if (contentY + height < r.y + r.height) contentY = r.y + r.height - height
            }
            TextEdit {
                id: input
                property var validator: null
                property int maximumLength: 0
                objectName: field.objectName + "Input"
                width: scroller.width
                height: Math.max(scroller.height, contentHeight)
                onCursorRectangleChanged: scroller.keepInView(cursorRectangle)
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
}
