import QtQuick
import Tarvo.UiKit

// A colleague's picture cut to a circle, or, without one, their initials on their own stable
// colour.
Item {
    id: avatar
    property var person: ({})
    property real size: 22
    readonly property string photoAddress: avatar.person.photoUrl || ""
    width: size; height: size
    Rectangle {
        objectName: "meetingAvatarInitials"
        anchors.fill: parent
        radius: width / 2
        visible: avatar.photoAddress.length === 0
        color: avatar.person.color || Theme.accent
        Text { textFormat: Text.PlainText; anchors.centerIn: parent; text: avatar.person.initials || ""; font: TextStyles.bold(avatar.size * 0.38 / 0.8); color: Theme.textOnAccent }
    }
    RoundPhoto {
        objectName: "meetingAvatarPhoto"
        anchors.fill: parent
        visible: avatar.photoAddress.length > 0
        address: avatar.photoAddress
    }
}
