import QtQuick
import Tarvo.UiKit

// A round glass button of the agent hero: a white veil with a thin white edge around the icon,
// shrinking while pressed.
BouncingWidget {
    id: button
    property string icon
    width: ScreenUtil.w(42); height: width
    Rectangle {
        width: button.width; height: button.height
        radius: width / 2
        color: Theme.heroGlass
        border.width: 1
        border.color: Theme.heroGlassBorder
        AppIcon { anchors.centerIn: parent; width: parent.width * 0.45; height: width; name: button.icon; color: Theme.textOnAccent }
    }
}
