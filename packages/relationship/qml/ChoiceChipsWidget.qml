import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// A titled row of choice chips with an error line; a press reports the chip's position.
Column {
    id: group
    objectName: "choiceChips"
    property string titleText
    property var chips: []
    property string errorKey
    property bool showSelection: true
    property var onChosen: null
    spacing: 8
    Text {
        textFormat: Text.PlainText
        visible: group.titleText.length > 0
        width: group.width; wrapMode: Text.Wrap
        text: group.titleText
        font: TextStyles.bold(Theme.fontBody); color: Theme.textInk
    }
    Flow {
        width: group.width
        spacing: 6
        Repeater {
            model: group.chips
            delegate: ChipWidget {
                required property var modelData
                required property int index
                objectName: group.objectName + "Chip" + index
                chip: modelData
                showSelection: group.showSelection
                onTap: function() { if (group.onChosen) group.onChosen(index) }
            }
        }
    }
    ErrorFieldAlertWidget { width: group.width; text: group.errorKey.length > 0 ? I18n.t(group.errorKey) + I18n.refresh : "" }
}
