import QtQuick
import Tarvo.UiKit
import Tarvo.Hrm
// A labelled text input: one line high, growing to `maxLines`; a green border while focused.
Column {
    id: field
    property string label
    property string hint
    property int maxLines: 1
    property alias text: input.text
    signal edited(string text)
    width: parent ? parent.width : 300
    spacing: ScreenUtil.r(6)
    bottomPadding: ScreenUtil.r(12)
    Text { textFormat: Text.PlainText; text: field.label; font: MiniAppText.small(600); color: HrmColors.dark }
    Rectangle {
        width: parent.width
        height: Math.min(input.contentHeight, input.lineHeightPx * field.maxLines) + ScreenUtil.r(22)
        radius: ScreenUtil.r(12); color: HrmColors.card
        border.width: input.activeFocus ? 1.5 : 1
        border.color: input.activeFocus ? HrmColors.green : HrmColors.border
        TextEdit {
            id: input
            objectName: "hrmSheetInput"
            readonly property real lineHeightPx: font.pixelSize > 0 ? font.pixelSize * 1.4 : 20
            x: ScreenUtil.r(12); y: ScreenUtil.r(11); width: parent.width - ScreenUtil.r(24)
            height: parent.height - ScreenUtil.r(22)
            clip: true
            font: MiniAppText.body(); color: HrmColors.dark
            wrapMode: field.maxLines > 1 ? TextEdit.Wrap : TextEdit.NoWrap
            Accessible.role: Accessible.EditableText; Accessible.name: field.label
            cursorDelegate: Rectangle { width: 1.5; color: HrmColors.green; visible: input.cursorVisible }
            Keys.onReturnPressed: (event) => { event.accepted = field.maxLines === 1 }
            onTextChanged: field.edited(text)
            Text { textFormat: Text.PlainText; visible: input.text.length === 0; text: field.hint; font: input.font; color: HrmColors.grey }
        }
    }
}
