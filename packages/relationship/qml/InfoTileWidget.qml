import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// One information tile: its icon, the subtitle of the three relationship tiles, and the value (or
// its placeholder, greyed); a selected tile is filled with a light teal gradient. A press shrinks
// the tile to 90 %.
BouncingWidget {
    id: tile
    objectName: "infoTile"
    property var item: ({})
    property var onTap: null
    pressedScale: 0.9
    implicitHeight: column.implicitHeight + 16
    Accessible.name: valueText.text
    onPressed: if (tile.onTap) tile.onTap()
    Rectangle {
        objectName: "infoTileFace"
        width: tile.width; height: tile.height
        radius: Theme.radiusM
        border.color: tile.item.selected ? Theme.accent : Theme.borderSoft
        color: Theme.transparent
        gradient: tile.item.selected ? selectedFill : null
        Gradient {
            id: selectedFill
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.2) }
            GradientStop { position: 1; color: Qt.rgba(Theme.accentTeal.r, Theme.accentTeal.g, Theme.accentTeal.b, 0.2) }
        }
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
    }
}
