import QtQuick
import Tarvo.Mail

// A circle in the address's avatar colour with its initials.
Rectangle {
    id: avatar
    property var address: ({})
    property int size: 32
    width: size
    height: size
    radius: size / 2
    color: address && address.color ? address.color : MailTheme.muted
    Text {
        textFormat: Text.PlainText
        anchors.centerIn: parent
        text: avatar.address && avatar.address.initials ? avatar.address.initials : "?"
        color: MailTheme.white
        font.family: MailTheme.family
        font.weight: 600
        font.pixelSize: Math.round(avatar.size * 0.38)
    }
}
