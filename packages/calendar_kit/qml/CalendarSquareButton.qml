import QtQuick
import QtQuick.Controls
import Tarvo.UiKit

// A 44-unit white square with a thin border holding an icon; a tap runs `tapped` when enabled.
Rectangle {
    id: button
    property string icon
    property string tooltip
    property bool busy: false
    signal tapped()
    width: 44; height: 44; radius: 12
    color: Theme.surface
    border.width: 1; border.color: Theme.border
    Accessible.role: Accessible.Button
    Accessible.name: tooltip
    AppIcon { anchors.centerIn: parent; visible: !button.busy; width: 24; height: 24; name: button.icon; color: Theme.textPrimary }
    LoadingIndicatorWidget { anchors.centerIn: parent; visible: button.busy; radius: 10; color: Theme.textPrimary }
    MouseArea {
        id: area
        anchors.fill: parent
        enabled: !button.busy
        hoverEnabled: true
        onClicked: button.tapped()
        ToolTip.visible: containsMouse && button.tooltip.length > 0
        ToolTip.text: button.tooltip
    }
}
