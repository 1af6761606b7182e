import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// A vertical list of options, each a square check box or a round mark and a translated text whose
// "%{…%}" runs are tappable links (reported by their index). A tap anywhere on a row flips that
// option's `isChecked` in place, then reports the option and its new state. The list enforces no
// single choice, not even for round marks: an owner that wants one clears the others itself.
//
// An option: { text, isChecked, isRadio, id, useExpandedMark, checkedIcon, trailing (Component),
// isPlainText }. `text` is one of the program's own keys, translated; an option whose text comes
// from outside (a group's title, a member's name) sets `isPlainText` and is drawn as given, as
// plain text, never translated and with no links.
Flickable {
    id: list
    objectName: "checkBoxList"
    property var options: []
    property var onChanged: null
    property var onItemChanged: null
    property var onLinkTap: null
    property bool isPadded: false
    property int revision: 0
    width: parent ? parent.width : 320
    height: column.height
    contentHeight: column.height
    interactive: contentHeight > height
    clip: true

    function markOf(o) {
        if (o.isRadio) return o.isChecked ? "circleChecked" : "circleUnchecked"
        if (!o.isChecked) return "squareUncheckedIcon"
        if (o.useExpandedMark) return "expandedCheckmark"
        return o.checkedIcon ? o.checkedIcon : "squareCheckedIcon"
    }
    function tap(index) {
        const o = options[index]
        o.isChecked = !o.isChecked
        revision++
        if (onItemChanged) onItemChanged(o)
        if (onChanged) onChanged(o.isChecked)
    }

    Column {
        id: column
        width: list.width
        Repeater {
            model: list.options.length
            delegate: Item {
                id: row
                objectName: "checkBoxRow" + index
                required property int index
                readonly property var option: { list.revision; return list.options[index] }
                readonly property real pad: list.isPadded ? ScreenUtil.h(8) : 0
                width: column.width
                readonly property bool plain: row.option.isPlainText === true
                height: Math.max(mark.height, row.plain ? plainText.implicitHeight : text.implicitHeight) + pad
                Accessible.role: row.option.isRadio ? Accessible.RadioButton : Accessible.CheckBox
                Accessible.name: row.plain ? row.option.text : RichText.toPlainText(I18n.t(row.option.text) + I18n.refresh)
                Accessible.checkable: true
                Accessible.checked: { list.revision; return row.option.isChecked === true }
                Accessible.focusable: true
                Accessible.onPressAction: list.tap(row.index)
                Accessible.onToggleAction: list.tap(row.index)
                MouseArea { objectName: "checkBoxTap"; anchors.fill: parent; onClicked: list.tap(row.index) }
                AppIcon {
                    id: mark
                    objectName: "checkBoxMark"
                    x: row.pad; y: row.pad
                    width: 20; height: 20
                    name: { list.revision; return list.markOf(row.option) }
                    // One-colour marks take the theme's icon tint (a light one in the dark set);
                    // the brand's filled tick keeps its own colours.
                    color: name === "squareBrandCheckedIcon" ? Theme.transparent : Theme.iconTint
                }
                CustomRichTextWidget {
                    id: text
                    objectName: "checkBoxText"
                    visible: !row.plain
                    x: mark.x + mark.width + 8; y: row.pad
                    width: row.width - x - row.pad - (trailing.active ? trailing.width + 8 : 0)
                    source: row.plain ? "" : I18n.t(row.option.text) + I18n.refresh
                    font: TextStyles.regular(Theme.fontBody); color: Theme.textSecondary; markedColor: Theme.accentStrong
                    onTapIndex: function(i) { if (list.onLinkTap) list.onLinkTap(i) }
                }
                Text {
                    id: plainText
                    objectName: "checkBoxPlainText"
                    visible: row.plain
                    textFormat: Text.PlainText
                    x: text.x; y: row.pad + Math.max(0, (mark.height - height) / 2)
                    width: Math.min(implicitWidth, row.width - x - row.pad - (trailing.active ? trailing.width + 8 : 0))
                    text: row.plain ? (row.option.text || "") : ""
                    wrapMode: Text.Wrap
                    font: text.font; color: text.color
                }
                Loader {
                    id: trailing
                    active: row.option.trailing !== undefined && row.option.trailing !== null
                    sourceComponent: active ? row.option.trailing : null
                    x: (row.plain ? plainText.x + plainText.width : text.x + text.width) + 8; y: row.pad
                }
            }
        }
    }
}
