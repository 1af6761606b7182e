import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.Localization

// A menu field of the new-meeting sheet: the chosen value's label; a tap opens the values under
// it, the current one bold with a check mark.
Rectangle {
    id: field
    property string icon
    property var items: []
    property var labelOf: function(item) { return "" }
    signal chosen(var value)
    height: 42; radius: 10
    color: Theme.surface
    border.width: 1; border.color: Theme.border
    readonly property string current: {
        for (const item of items) if (item.selected) return labelOf(item)
        return ""
    }
    Accessible.role: Accessible.ComboBox
    Accessible.name: current + I18n.refresh
    Row {
        anchors { left: parent.left; leftMargin: 12; verticalCenter: parent.verticalCenter }
        spacing: 8
        AppIcon { anchors.verticalCenter: parent.verticalCenter; width: 16; height: 16; name: field.icon; color: Theme.textSecondary }
        Text { textFormat: Text.PlainText; anchors.verticalCenter: parent.verticalCenter; text: field.current + I18n.refresh; font: TextStyles.medium(Theme.fontBody); color: Theme.textPrimary }
    }
    AppIcon { anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter } width: 14; height: 14; name: "chevronDown"; color: Theme.textSecondary }
    MouseArea { anchors.fill: parent; onClicked: menu.open() }
    Popup {
        id: menu
        y: field.height + 4
        width: field.width
        padding: 4
        background: Rectangle { radius: 10; color: Theme.surface; border.width: 1; border.color: Theme.border }
        contentItem: Column {
            Repeater {
                model: field.items
                delegate: Rectangle {
                    required property var modelData
                    width: menu.width - 8; height: 36; radius: 8
                    color: itemArea.containsMouse ? Theme.surfaceChip : Theme.transparent
                    Accessible.role: Accessible.MenuItem
                    Accessible.name: itemText.text
                    Text { id: itemText; anchors { left: parent.left; leftMargin: 10; verticalCenter: parent.verticalCenter } text: field.labelOf(parent.modelData) + I18n.refresh; font: parent.modelData.selected ? TextStyles.bold(Theme.fontBody) : TextStyles.regular(Theme.fontBody); color: Theme.textPrimary }
                    AppIcon { visible: parent.modelData.selected; anchors { right: parent.right; rightMargin: 10; verticalCenter: parent.verticalCenter } width: 14; height: 14; name: "expandedCheckmark"; color: Theme.accent }
                    MouseArea { id: itemArea; anchors.fill: parent; hoverEnabled: true; onClicked: { field.chosen(parent.modelData.value); menu.close() } }
                }
            }
        }
    }
}
