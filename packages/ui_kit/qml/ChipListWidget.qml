import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// A titled strip of chips with single selection and an error line. In its compact form it shows
// at most three chips (each press runs `onMoreTap`), a "+N" button for the others and, for fewer
// than three chips, a custom-choice button.
//
// `group`: { titleKey, errorKey, hideError, chips: [{ textKey, id, selected }] }, changed in place.
Column {
    id: list
    objectName: "chipList"
    property var group: ({ chips: [] })
    property var onChipTap: null
    property var onChanged: null
    property var onMoreTap: null
    property bool isCompact: false
    property bool showSelection: false
    property string customLabel
    property int revision: 0
    readonly property var chips: { revision; return group.chips || [] }
    readonly property var compact: FormKit.compactChips(chips.length)
    width: parent ? parent.width : 320
    spacing: 0

    function onChipSelected(chip) {
        for (let i = 0; i < chips.length; ++i) chips[i].selected = chips[i].id === chip.id
        chip.selected = true
        group.errorKey = ""
        revision++
    }
    function more() { if (onMoreTap) onMoreTap() }

    CustomRichTextWidget {
        objectName: "chipListTitle"
        visible: (list.group.titleKey || "").length > 0
        width: list.width
        source: I18n.t(list.group.titleKey || "") + I18n.refresh
        font: TextStyles.bold(Theme.fontBody); color: Theme.textInk; markedColor: Theme.accent
        bottomPadding: ScreenUtil.h(12)
    }
    Flickable {
        width: list.width
        height: strip.height + ScreenUtil.h(12)
        contentWidth: strip.width
        flickableDirection: Flickable.HorizontalFlick
        clip: true
        Row {
            id: strip
            Repeater {
                model: list.isCompact ? list.compact.shown : list.chips.length
                delegate: ChipWidget {
                    required property int index
                    objectName: "chip" + index
                    chip: { list.revision; return list.chips[index] }
                    hasGap: true
                    showSelection: list.isCompact ? false : list.showSelection
                    onTap: function() {
                        if (list.isCompact) { list.more(); return }
                        if (list.onChipTap) { list.onChipTap(index); return }
                        list.onChipSelected(list.chips[index])
                        if (list.onChanged) list.onChanged(list.chips[index])
                    }
                }
            }
            ButtonWidget {
                objectName: "chipMoreButton"
                visible: list.isCompact && list.compact.hidden > 0
                mainAxisSize: "min"; buttonHeight: 30
                text: "+" + list.compact.hidden
                backgroundColor: Theme.transparent; borderColor: Theme.borderChip; textColor: Theme.textPrimary; fontSize: 14
                onPressed: list.more()
            }
            Item { width: list.isCompact && list.compact.hidden > 0 && list.compact.customButton ? ScreenUtil.w(8) : 0; height: 1 }
            ButtonWidget {
                objectName: "chipCustomButton"
                visible: list.isCompact && list.compact.customButton
                mainAxisSize: "min"; buttonHeight: 30
                text: list.customLabel.length > 0 ? list.customLabel : "set_custom_date"
                backgroundColor: Theme.transparent; borderColor: Theme.borderChip; textColor: Theme.textPrimary; fontSize: 14
                leading: Component { AppIcon { name: "tagPrice"; width: ScreenUtil.h(18); height: width } }
                onPressed: list.more()
            }
        }
    }
    ErrorFieldAlertWidget {
        objectName: "chipListError"
        width: list.width
        text: { list.revision; return !list.group.hideError && (list.group.errorKey || "").length > 0 ? I18n.t(list.group.errorKey) + I18n.refresh : "" }
    }
}
