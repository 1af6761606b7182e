import QtQuick
import Tarvo.UiKit
// The frame of the agent's question and action cards: its avatar at the bottom left beside a
// white card whose border takes the card's colour, and the card's label (an icon and an upper-case
// text in that colour, with `labelEnd` at the far end of its line) above the content.
Item {
    id: frame
    property string name
    property string photo
    property color borderColor: Theme.border
    property color labelColor: Theme.textSecondary
    property string labelIcon
    property string labelText
    property Component labelEnd: null
    property real maxWidth: 460
    default property alias content: body.data
    implicitWidth: Math.min(maxWidth, 520)
    implicitHeight: card.height
    AgentAvatar { anchors.bottom: parent.bottom; name: frame.name; photo: frame.photo; size: 28 }
    Rectangle {
        id: card
        x: 36; width: frame.width - 36
        height: inner.height + 2 * Theme.spacingM
        radius: Theme.radiusL
        color: Theme.surface
        border.color: frame.borderColor
        Column {
            id: inner
            x: Theme.spacingM; y: Theme.spacingM; width: parent.width - 2 * Theme.spacingM
            spacing: Theme.spacingS
            Item {
                width: parent.width; height: Math.max(label.height, labelEndSlot.height)
                Loader { id: labelEndSlot; anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter; sourceComponent: frame.labelEnd }
                Row {
                    id: label
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6
                    AppIcon { width: 14; height: 14; name: frame.labelIcon; color: frame.labelColor; anchors.verticalCenter: parent.verticalCenter }
                    Text { textFormat: Text.PlainText; objectName: "cardLabel"; text: frame.labelText.toUpperCase(); font: TextStyles.bold(11); color: frame.labelColor }
                }
            }
            Column { id: body; width: parent.width; spacing: Theme.spacingS }
        }
    }
}
