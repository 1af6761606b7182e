import QtQuick
import Tarvo.UiKit
// A filter tab's label and, when there is a count, its badge 7 to the right.
Row {
    id: tab
    property string label
    property bool selected: false
    property var count: undefined
    property real badgeScale: 1
    spacing: 7
    Text {
        textFormat: Text.PlainText
        objectName: "filterTabLabel"
        anchors.verticalCenter: parent.verticalCenter
        text: tab.label
        font: tab.selected ? TextStyles.bold(Theme.fontBodyLarge) : TextStyles.medium(Theme.fontBodyLarge)
        color: tab.selected ? Theme.textPrimary : Theme.textMuted
    }
    Rectangle {
        objectName: "filterTabBadge"
        visible: tab.count !== undefined && tab.count !== null
        anchors.verticalCenter: parent.verticalCenter
        width: countText.width + 14; height: countText.height + 2; radius: 9
        color: tab.selected ? Theme.accentFilter : Theme.surfaceFilterRest
        scale: tab.badgeScale
        Text { id: countText; textFormat: Text.PlainText; anchors.centerIn: parent; text: String(tab.count); font: TextStyles.bold(Theme.fontCaption); color: tab.selected ? Theme.accentDeep : Theme.textMuted }
    }
}
