import QtQuick
import Tarvo.UiKit

// Where a home item comes from: a small tag, with an icon for the known sources.
Rectangle {
    id: tag
    property string text
    property string icon
    height: 20
    width: row.width + 14
    radius: Theme.radiusS - 2
    color: Theme.surfaceAlt
    border.width: 1
    border.color: Theme.border
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        AppIcon { objectName: "tagIcon"; visible: tag.icon.length > 0; anchors.verticalCenter: parent.verticalCenter; width: 12; height: 12; name: tag.icon; color: Theme.textTertiary }
        Text { textFormat: Text.PlainText; anchors.verticalCenter: parent.verticalCenter; text: tag.text; font: TextStyles.medium(Theme.fontCaption); color: Theme.textTertiary }
    }
}
