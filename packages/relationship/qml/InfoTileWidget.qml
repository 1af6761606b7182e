import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// One information tile: its icon, the subtitle of the three relationship tiles, and the value (or
// its placeholder, greyed); selected tiles are tinted.
Rectangle {
    id: tile
    objectName: "infoTile"
    property var item: ({})
    property var onTap: null
    radius: Theme.radiusM
    color: item.selected ? Theme.accentTint : Theme.transparent
    border.color: item.selected ? Theme.accentStrong : Theme.borderSoft
    implicitHeight: column.implicitHeight + 16
    Accessible.role: Accessible.Button
    Accessible.name: valueText.text
    Accessible.onPressAction: if (tile.onTap) tile.onTap()
    Column {
        id: column
        anchors.centerIn: parent
        width: parent.width - 16
        spacing: 4
        AppIcon { anchors.horizontalCenter: parent.horizontalCenter; width: 18; height: 18; name: tile.item.icon || ""; color: tile.item.selected ? Theme.accentStrong : Theme.iconMuted }
        Text {
            textFormat: Text.PlainText
            visible: (tile.item.subtitleKey || "").length > 0
            width: parent.width; horizontalAlignment: Text.AlignHCenter; elide: Text.ElideRight
            text: I18n.t(tile.item.subtitleKey || "") + I18n.refresh
            font: TextStyles.medium(Theme.fontCaption); color: Theme.iconMuted
        }
        Text {
            id: valueText
            textFormat: Text.PlainText
            objectName: "infoTileValue"
            width: parent.width; horizontalAlignment: Text.AlignHCenter; elide: Text.ElideRight
            text: (tile.item.value || "").length > 0 ? I18n.t(tile.item.value) + I18n.refresh : I18n.t(tile.item.placeholderKey || "") + I18n.refresh
            font: TextStyles.medium(Theme.fontSmall)
            color: (tile.item.value || "").length > 0 ? (tile.item.selected ? Theme.accentStrong : Theme.textInk) : Theme.textMuted
        }
    }
    MouseArea { anchors.fill: parent; onClicked: if (tile.onTap) tile.onTap() }
}
