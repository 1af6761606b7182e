import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// Someone invited who has not joined yet: the photo (else the initials) pulsing, and "calling".
Rectangle {
    id: tile
    objectName: "ringingTile"
    property string name
    property string photoUrl
    radius: 12
    color: Theme.videoTrack
    Accessible.role: Accessible.Graphic
    Accessible.name: name
    Item {
        id: face
        anchors.centerIn: parent
        width: Math.min(tile.width, tile.height) * 0.36; height: width
        SequentialAnimation on scale {
            loops: Animation.Infinite
            NumberAnimation { from: 1; to: 1.08; duration: 700; easing.type: Easing.InOutQuad }
            NumberAnimation { from: 1.08; to: 1; duration: 700; easing.type: Easing.InOutQuad }
        }
        Rectangle {
            anchors.fill: parent; radius: width / 2
            color: FormKit.colorForString(tile.name)
            Text {
                textFormat: Text.PlainText
                anchors.centerIn: parent
                visible: photo.failed || photo.loading
                text: FormKit.initials(tile.name)
                color: Theme.textOnAccent
                font.pixelSize: parent.width * 0.38
                font.weight: Font.DemiBold
            }
        }
        CustomNetworkImage {
            id: photo
            anchors.fill: parent
            visible: !failed && !loading
            imageUrl: tile.photoUrl
        }
    }
    Text {
        textFormat: Text.PlainText
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: face.bottom; anchors.topMargin: 10
        text: tile.name + " · " + I18n.t("call_calling") + I18n.refresh
        color: Theme.textOnAccent
        font.pixelSize: Theme.fontSmall
        elide: Text.ElideRight
        width: Math.min(implicitWidth, tile.width - 20)
    }
}
