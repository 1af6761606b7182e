import QtQuick
import Tarvo.UiKit

// The caller's or knocker's avatar: initials in white on a coloured circle, covered by the photo
// once it has loaded (the alert hands over https addresses only).
Item {
    id: avatar
    property real size: 48
    property real initialsSize: 17
    property string initials
    property color fill: Theme.avatarDefault
    property string photoUrl
    implicitWidth: size
    implicitHeight: size

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: avatar.fill
    }
    Text {
        textFormat: Text.PlainText
        objectName: "avatarInitials"
        anchors.centerIn: parent
        text: avatar.initials
        color: Theme.textOnAccent
        font.pixelSize: avatar.initialsSize
        font.weight: Font.DemiBold
        visible: !photo.ready
    }
    RoundPhoto {
        id: photo
        objectName: "avatarPhoto"
        anchors.fill: parent
        address: avatar.photoUrl
    }
}
