import QtQuick
import QtQuick.Controls
import Tarvo.Mail

// The one entry of every mail popup menu: a 16-point icon and a 13-point label in a 30-point row,
// carrying the value the menu acts on; both in the danger colour for a destructive entry.
MenuItem {
    id: entry
    property string value
    property string iconName
    property bool danger: false
    readonly property color tone: danger ? MailTheme.danger : MailTheme.text
    objectName: "mailMenu_" + value
    implicitHeight: 30
    leftPadding: 10
    rightPadding: 12
    contentItem: Row {
        spacing: 8
        MailIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: entry.iconName; size: 16
            color: entry.danger ? MailTheme.danger : MailTheme.muted
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: entry.text
            color: entry.tone; font.family: MailTheme.family; font.pixelSize: 13
        }
    }
    background: Rectangle { color: entry.highlighted ? MailTheme.hover : MailTheme.white }
}
