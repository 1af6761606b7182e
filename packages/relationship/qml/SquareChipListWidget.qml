import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// The tag grid: chips with selection marks, wrapped, in the order given (the tag picker gives the
// longest titles first), then the add button when there is an add action. A tap flips the chip's
// `selected` in place and reports the chip.
Column {
    id: grid
    objectName: "squareChipList"
    property var group: ({ chips: [] })   // { title, errorKey, chips: [{ id, textKey, selected }] }
    property var onChipTap: null
    property var onAdd: null
    property int revision: 0
    width: parent ? parent.width : 320
    spacing: 16
    Text {
        textFormat: Text.PlainText
        visible: (grid.group.title || "").length > 0
        text: grid.group.title || ""
        font: TextStyles.bold(Theme.fontCaption); color: Theme.textInk
    }
    Flow {
        width: grid.width
        spacing: 8
        Repeater {
            model: { grid.revision; return grid.group.chips || [] }
            delegate: ChipWidget {
                required property var modelData
                required property int index
                objectName: "tagChip" + index
                chip: modelData
                showSelection: true
                selected: { grid.revision; return modelData.selected === true }
                onTap: function() {
                    modelData.selected = !modelData.selected
                    grid.revision++
                    if (grid.onChipTap) grid.onChipTap(modelData)
                }
            }
        }
        Rectangle {
            objectName: "tagAdd"
            visible: grid.onAdd !== null
            height: 32; width: addRow.width + 24; radius: 20
            color: Theme.transparent; border.color: Theme.borderSoft
            Accessible.role: Accessible.Button
            Accessible.name: I18n.t("other_key") + I18n.refresh
            Accessible.onPressAction: if (grid.onAdd) grid.onAdd()
            Row {
                id: addRow
                anchors.centerIn: parent
                spacing: 4
                AppIcon { anchors.verticalCenter: parent.verticalCenter; width: 16; height: 16; name: "addIcon"; opacity: 0.3 }
                Text { anchors.verticalCenter: parent.verticalCenter; text: I18n.t("other_key") + I18n.refresh; font: TextStyles.medium(Theme.fontBody); color: Theme.textInk }
            }
            MouseArea { anchors.fill: parent; onClicked: if (grid.onAdd) grid.onAdd() }
        }
    }
    ErrorFieldAlertWidget {
        visible: (grid.group.errorKey || "").length > 0
        text: grid.group.errorKey || ""
    }
}
