import QtQuick
import Tarvo.UiKit

// A capability of an agent on its hero: an icon and a short text on a white veil.
Rectangle {
    id: pill
    property string icon
    property string text
    height: ScreenUtil.h(28)
    width: row.width + 2 * Theme.spacingSm
    radius: height / 2
    color: Theme.heroGlass
    border.width: 1
    border.color: Theme.heroGlassBorder
    Row {
        id: row
        anchors.centerIn: parent
        spacing: Theme.spacingXs
        AppIcon { anchors.verticalCenter: parent.verticalCenter; width: 14; height: 14; name: pill.icon; color: Theme.textOnAccent }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: pill.text
            font: TextStyles.medium(Theme.fontCaption)
            color: Theme.textOnAccent
        }
    }
}
