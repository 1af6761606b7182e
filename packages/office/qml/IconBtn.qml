import QtQuick
import QtQuick.Controls
import Tarvo.Office

// A 28 square icon button with a tooltip; without a tap action it still shows its hover look.
Rectangle {
    id: btn
    property string icon
    property string tip
    property bool solid: false
    property color iconColor: hover.hovered ? OfficeKit.ink : OfficeKit.muted
    signal tapped()
    width: 28
    height: 28
    radius: 6
    color: hover.hovered ? OfficeKit.hoverFill : (solid ? OfficeKit.white : OfficeKit.clear)
    border.width: solid ? 1 : 0
    border.color: OfficeKit.line
    Accessible.role: Accessible.Button
    Accessible.name: tip
    Accessible.onPressAction: btn.tapped()
    OfficeIcon { anchors.centerIn: parent; name: btn.icon; size: 15; color: btn.iconColor }
    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    // Takes the tap for itself, so a tappable card around it does not act on it too.
    TapHandler { gesturePolicy: TapHandler.WithinBounds; onTapped: btn.tapped() }
    ToolTip.visible: hover.hovered && tip.length > 0
    ToolTip.delay: 400
    ToolTip.text: tip
}
