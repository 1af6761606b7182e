import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// Someone invited who has not joined yet: the photo cut to a circle (the initials when there is
// none or it cannot be loaded) breathing in and out, the name at the bottom and "calling" under it.
Rectangle {
    id: tile
    objectName: "ringingTile"
    property string name
    property string photoUrl
    radius: 12
    color: Theme.videoTrack
    clip: true
    Accessible.role: Accessible.Graphic
    Accessible.name: name

    UserAvatarWidget {
        id: face
        objectName: "ringingAvatar"
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -labels.height / 2
        size: Math.max(0, Math.min(tile.width * 0.36, tile.height - labels.height - 32))
        fontSize: Math.max(1, size * 0.38)
        name: tile.name
        photoUrl: tile.photoUrl
        // One second up, one second back, for as long as the tile is there.
        SequentialAnimation on opacity {
            loops: Animation.Infinite
            NumberAnimation { from: 0.4; to: 0.9; duration: 1000 }
            NumberAnimation { from: 0.9; to: 0.4; duration: 1000 }
        }
    }
    Column {
        id: labels
        anchors.bottom: parent.bottom; anchors.bottomMargin: 10
        x: 10; width: parent.width - 20
        spacing: 2
        Text {
            objectName: "ringingName"
            textFormat: Text.PlainText
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: tile.name
            color: Theme.textOnAccent
            font.pixelSize: Theme.fontBody
            font.weight: Font.DemiBold
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Text {
            objectName: "ringingCalling"
            textFormat: Text.PlainText
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: I18n.t("call_calling") + I18n.refresh
            color: Theme.textOnAccent
            font.pixelSize: Theme.fontSmall
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
}
