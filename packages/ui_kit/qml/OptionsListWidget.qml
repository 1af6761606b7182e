import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// A white rounded card with an optional caption and one settings row per setting; a press on a
// row reports its id, or its position when it has none. Without rows: the "empty_templates" block.
//
// `list`: { captionKey, rows: [setting, ...] }.
Item {
    id: options
    objectName: "optionsList"
    property var list: ({ rows: [] })
    property var onSelected: null
    readonly property var rows: list.rows || []
    width: parent ? parent.width : 360
    height: rows.length === 0 ? empty.y + empty.height : card.height

    function select(index) {
        const r = rows[index]
        Console.log("gte option " + index + " " + (r.id === undefined ? "null" : r.id))
        if (onSelected) onSelected(r.id === undefined || r.id === null ? index : r.id)
    }

    EmptyDataWidget {
        id: empty
        objectName: "optionsListEmpty"
        visible: options.rows.length === 0
        y: options.width / 4
        width: options.width
        text: "empty_templates"; textSize: 18; color: Theme.textHintFaint
    }
    Rectangle {
        id: card
        objectName: "optionsListCard"
        visible: options.rows.length > 0
        width: options.width
        height: column.height + 2 * ScreenUtil.h(16)
        radius: ScreenUtil.r(12); color: Theme.surface
        border.width: Math.max(1, ScreenUtil.h(1)); border.color: Theme.borderRest
        Column {
            id: column
            x: ScreenUtil.h(16); y: ScreenUtil.h(16)
            width: card.width - 2 * x
            Text {
                textFormat: Text.PlainText
                objectName: "optionsListCaption"
                visible: (options.list.captionKey || "").length > 0
                text: visible ? I18n.t(options.list.captionKey) + I18n.refresh : ""
                font: TextStyles.regular(Theme.fontCaption); color: Theme.textHint
                bottomPadding: ScreenUtil.h(12)
            }
            Repeater {
                model: options.rows.length
                delegate: RowItemWidget {
                    required property int index
                    objectName: "optionRow" + index
                    width: column.width
                    setting: options.rows[index]
                    onTap: function() { options.select(index) }
                }
            }
        }
    }
}
