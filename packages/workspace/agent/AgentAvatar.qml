import QtQuick
import Tarvo.UiKit

// An agent's avatar: a rounded square of white veil with a white edge, holding the picture at the
// agent's address (covering the square, cut to its corners) or, while it loads, when it fails and
// without one, the initials of the agent's title.
Rectangle {
    id: avatar
    objectName: "agentAvatar"
    property real size: 72
    property string imageUrl
    property string initials
    width: size; height: size
    radius: 0.3 * size
    color: Theme.heroAvatar
    border.width: 1
    border.color: Theme.heroAvatarBorder

    Text {
        textFormat: Text.PlainText
        objectName: "agentAvatarInitials"
        anchors.centerIn: parent
        visible: !picture.ready
        text: avatar.initials
        font: TextStyles.bold(0.34 * avatar.size)
        color: Theme.textOnAccent
    }
    RoundPhoto {
        id: picture
        objectName: "agentAvatarPicture"
        anchors.fill: parent
        anchors.margins: avatar.border.width
        radius: avatar.radius - avatar.border.width
        address: avatar.imageUrl
    }
}
