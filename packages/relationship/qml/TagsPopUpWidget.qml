import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Relationship
// The tag picker: the member's tags as a grid, those the caller had chosen marked. Every toggle is
// kept in the picker's own chosen list, which the sheet's save button hands to the caller.
Item {
    id: picker
    objectName: "tagsPopup"
    property var chips: []       // the caller's chosen tags: [{ id, textKey }]
    property QtObject onSelected: null
    property var chosen: []
    property var grid: ({ chips: [] })
    property TagsController controller: TagsController {}
    implicitHeight: Math.max(column.implicitHeight, 160) + 12
    Component.onCompleted: {
        picker.chosen = picker.chips.slice()
        picker.controller.initTags(true)
    }
    Connections {
        target: picker.controller
        // A reload draws the chips from what the picker will hand back, toggles included.
        function onTagsChanged() { picker.grid = { chips: picker.controller.gridChips(picker.chosen) } }
    }

    function toggled(chip) { picker.chosen = picker.controller.toggledTags(picker.chosen, chip) }
    function returnTags() { if (picker.onSelected) picker.onSelected.call(picker.chosen) }

    Column {
        id: column
        width: picker.width
        SquareChipListWidget {
            visible: picker.controller.tags.length > 0
            width: picker.width
            group: picker.grid
            onChipTap: function(chip) { picker.toggled(chip) }
            // A new tag joins the grid once the add-tag sheet has saved it.
            onAdd: function() { picker.controller.openAdd() }
        }
        EmptyDataWidget {
            objectName: "emptyTags"
            visible: picker.controller.loaded && picker.controller.tags.length === 0
            anchors.horizontalCenter: parent.horizontalCenter
            text: "empty_tags"
            textSize: 17
            iconName: ""
            buttonText: "add_new"
            buttonAction: function() { picker.controller.openAdd() }
        }
    }
}
