import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.Localization
// One button of the messages page's desktop button bar: a 42 × 40 area with its icon, an ink that
// eases in under the pointer and deepens while pressed, and its tooltip. Without an action it is
// dimmed and takes no presses.
Item {
    id: button
    property string icon
    property string label          // translation key of the tooltip and the accessible name
    property var action: null
    width: 42; height: 40
    opacity: action ? 1 : 0.4
    Accessible.role: Accessible.Button
    Accessible.name: I18n.t(label) + I18n.refresh
    Accessible.onPressAction: if (button.action) button.action()
    Rectangle {
        objectName: "headerButtonInk"
        anchors.centerIn: parent
        width: 36; height: 32; radius: 16
        color: area.pressed ? Theme.surfacePressed : Theme.surfaceAlt
        opacity: area.pressed || area.containsMouse ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 200 } }
        Behavior on color { ColorAnimation { duration: 200 } }
    }
    AppIcon { anchors.centerIn: parent; width: 20; height: 20; name: button.icon; color: Theme.textSecondary }
    MouseArea {
        id: area
        anchors.fill: parent
        enabled: button.action !== null
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.action()
    }
    ToolTip.visible: area.containsMouse
    ToolTip.text: I18n.t(button.label) + I18n.refresh
    ToolTip.delay: 500
}
