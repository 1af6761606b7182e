import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// A round 44 x 44 button with a light grey border and its icon centred.
BouncingWidget {
    id: root
    property string icon
    property color iconColor: Theme.iconTint
    property real iconSize: 21
    property color backgroundColor: Theme.surface
    property var onPressedAction: null
    // What the icon means, as a translation key: the name assistive technology speaks. The usual
    // pictures (back, close, search) name themselves.
    property string accessibleNameKey: icon.startsWith("chevronLeft") || icon === "arrowBack" ? "back"
                                       : icon.startsWith("close") ? "close"
                                       : icon.startsWith("search") ? "search" : ""
    Accessible.name: accessibleNameKey.length > 0 ? I18n.t(accessibleNameKey) + I18n.refresh : ""
    width: ScreenUtil.r(44); height: width
    onPressed: if (onPressedAction) onPressedAction()
    Rectangle {
        width: root.width; height: root.height; radius: width / 2
        color: root.backgroundColor; border.width: 1; border.color: Theme.border
        AppIcon { anchors.centerIn: parent; width: ScreenUtil.r(root.iconSize); height: width; name: root.icon; color: root.iconColor }
    }
}
