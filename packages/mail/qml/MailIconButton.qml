import QtQuick
import QtQuick.Controls.Basic
import Tarvo.Mail

// A square button with an icon and a tooltip (its accessible name). Disabled when `enabled` is
// false: the icon is then drawn in the disabled colour.
AbstractButton {
    id: button
    property string iconName
    property string tip
    property color tint: MailTheme.control
    property int iconSize: 18
    property int boxSize: 30
    property bool active: false
    width: boxSize
    height: boxSize
    implicitWidth: boxSize
    implicitHeight: boxSize
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: tip
    ToolTip.visible: hovered && tip.length > 0
    ToolTip.delay: 400
    ToolTip.text: tip
    background: Rectangle {
        radius: 6
        color: button.hovered && button.enabled ? MailTheme.checked : MailTheme.transparent
    }
    contentItem: Item {
        MailIcon {
            anchors.centerIn: parent
            name: button.iconName
            size: button.iconSize
            filled: button.active
            color: button.enabled ? button.tint : MailTheme.disabled
        }
    }
}
