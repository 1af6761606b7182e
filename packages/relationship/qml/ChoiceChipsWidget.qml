import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// A titled row of choice chips with an error line; a press reports the chip's position. With a
// `chooseDelay`, the pressed chip shows its mark at once and its position is reported that many
// milliseconds later, so the member sees the choice land before the sheet moves on.
Column {
    id: group
    objectName: "choiceChips"
    property string titleText
    property var chips: []
    property string errorKey
    property bool showSelection: true
    property var onChosen: null
    property int chooseDelay: 0
    // The chip shown chosen while its report waits; -1 when none waits.
    property int pendingIndex: -1
    spacing: 12
    function choose(index) {
        if (group.chooseDelay <= 0) {
            if (group.onChosen) group.onChosen(index)
            return
        }
        group.pendingIndex = index
        chooseWait.restart()
    }
    Timer {
        id: chooseWait
        interval: group.chooseDelay
        onTriggered: {
            const index = group.pendingIndex
            group.pendingIndex = -1
            if (group.onChosen) group.onChosen(index)
        }
    }
    // The title may mark a part (the chosen way of catching up); the kit's renderer escapes it.
    CustomRichTextWidget {
        objectName: group.objectName + "Title"
        visible: group.titleText.length > 0
        width: group.width
        source: group.titleText
        font: TextStyles.bold(Theme.fontBody); color: Theme.textInk
    }
    // One row of chips that scrolls sideways when it is wider than the group.
    Flickable {
        objectName: group.objectName + "Row"
        width: group.width; height: chipRow.height
        contentWidth: chipRow.width
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        Row {
        id: chipRow
        Repeater {
            model: group.chips
            delegate: ChipWidget {
                required property var modelData
                required property int index
                objectName: group.objectName + "Chip" + index
                chip: group.pendingIndex < 0 ? modelData
                                             : Object.assign({}, modelData, { selected: index === group.pendingIndex })
                showSelection: group.showSelection
                hasGap: true
                onTap: function() { group.choose(index) }
            }
        }
        }
    }
    ErrorFieldAlertWidget { width: group.width; text: group.errorKey.length > 0 ? I18n.t(group.errorKey) + I18n.refresh : "" }
}
