import QtQuick
import Tarvo.Mail

// A tag's chip: its colour at 9 % over white, a border at 22 %, the name in the colour.
Rectangle {
    id: chip
    property var tag: ({})
    height: 20
    width: label.implicitWidth + 14
    radius: 4
    readonly property color tint: tag && tag.color !== undefined ? tag.color : MailTheme.muted
    color: MailTheme.over(tint, 0.09)
    border.color: MailTheme.over(tint, 0.22)
    border.width: 1
    Text {
        id: label
        textFormat: Text.PlainText
        anchors.centerIn: parent
        text: chip.tag.name || ""
        color: chip.tint
        font.family: MailTheme.family
        font.pixelSize: 11
        font.weight: 500
    }
}
