import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
// A round 40-high button of the composers: a tinted icon, an optional fill (else a light hover
// shade), a tooltip.
Rectangle {
    id: button
    property real buttonWidth: 40
    property color fill: Theme.transparent
    property string iconName
    property color iconColor: Theme.textOnAccent
    // The icon's share of the button's height.
    property real iconScale: 0.5
    property string tip
    property var action: null
    width: buttonWidth; height: 40; radius: height / 2
    color: fill.a > 0 ? fill : hover.hovered ? Theme.surfaceMuted : Theme.transparent
    Behavior on color { ColorAnimation { duration: 200 } }
    Accessible.role: Accessible.Button
    Accessible.name: tip
    AppIcon { visible: button.iconName.length > 0; anchors.centerIn: parent; width: Math.round(button.height * button.iconScale); height: width; name: button.iconName; color: button.iconColor }
    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler { onTapped: if (button.action) button.action() }
    ToolTip.visible: tip.length > 0 && hover.hovered
    ToolTip.text: tip
    ToolTip.delay: 600
}
