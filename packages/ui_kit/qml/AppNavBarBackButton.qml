import QtQuick
import Tarvo.UiKit
import Tarvo.Desktop
// The round back button: the thin left chevron; without an action it goes back.
AppNavBarCircleButton {
    objectName: "appNavBarBackButton"
    property var onBack: null
    icon: "chevronLeftThin"; iconColor: Theme.textTag
    accessibleNameKey: "back"
    onPressedAction: function() { if (onBack) onBack(); else Router.pop() }
}
