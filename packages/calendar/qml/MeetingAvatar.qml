import QtQuick
import Tarvo.UiKit

// A colleague's round picture, or their initials on their own stable colour.
Item {
    id: avatar
    property var person: ({})
    property real size: 22
    width: size; height: size
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        visible: !avatar.person.photoUrl
        color: avatar.person.color || Theme.accent
        Text { textFormat: Text.PlainText; anchors.centerIn: parent; text: avatar.person.initials || ""; font: TextStyles.bold(avatar.size * 0.38 / 0.8); color: Theme.textOnAccent }
    }
    CustomNetworkImage {
        anchors.fill: parent
        visible: !!avatar.person.photoUrl
        imageUrl: avatar.person.photoUrl || ""
    }
}
