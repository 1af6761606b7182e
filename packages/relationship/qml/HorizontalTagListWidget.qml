import QtQuick
import Tarvo.UiKit
// A contact's tags in one compact row: three chips and "+N" for the rest, or an "add_tags" button
// while there are fewer than three. Any tap opens the caller's tag picker.
Item {
    id: row
    objectName: "horizontalTagList"
    property var chips: []
    property var onTap: null
    implicitHeight: 45 + 12
    ChipListWidget {
        y: 12
        width: row.width
        isCompact: true
        customLabel: "add_tags"
        group: ({ chips: row.chips })
        onMoreTap: function() { if (row.onTap) row.onTap() }
    }
}
