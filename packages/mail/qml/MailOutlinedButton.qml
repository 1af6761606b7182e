import QtQuick
import QtQuick.Controls.Basic
import Tarvo.Mail

// A 28 high white button with a border, an icon and a label.
AbstractButton {
    id: button
    property string iconName
    property string label
    property color labelColor: MailTheme.text
    height: 28
    implicitWidth: row.implicitWidth + 20
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: label
    background: Rectangle {
        radius: 6
        color: button.hovered ? MailTheme.hover : MailTheme.white
        border.color: MailTheme.border
        border.width: 1
    }
    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 6
            MailIcon { visible: button.iconName.length > 0; name: button.iconName; size: 16; color: MailTheme.text; anchors.verticalCenter: parent.verticalCenter }
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: button.label
                color: button.labelColor
                font.family: MailTheme.family
                font.pixelSize: 13
                font.weight: 500
            }
        }
    }
}
