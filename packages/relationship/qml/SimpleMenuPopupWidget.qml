import QtQuick
import Tarvo.UiKit
import Tarvo.Relationship
import Tarvo.Desktop
// A single-choice menu: a tap marks the row (only rows with its id stay marked, and tapping the
// marked row clears it), closes the sheet and hands the row over.
Column {
    id: menu
    objectName: "simpleMenuPopup"
    property var rows: []
    property QtObject choice: null
    property int revision: 0
    spacing: 8
    bottomPadding: 8

    function tap(row) {
        row.selected = !row.selected
        if (row.selected)
            for (let i = 0; i < menu.rows.length; ++i) menu.rows[i].selected = menu.rows[i].id === row.id
        menu.revision++
        const choice = menu.choice
        Router.pop()
        if (choice) choice.call(row)
    }

    Repeater {
        model: menu.rows
        delegate: SimpleMenuItemRowWidget {
            required property var modelData
            required property int index
            objectName: "simpleMenuRow" + index
            width: menu.width
            item: modelData
            selected: { menu.revision; return modelData.selected === true }
            onTap: function() { menu.tap(modelData) }
        }
    }
}
