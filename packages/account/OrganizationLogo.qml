import QtQuick
import Tarvo.UiKit
// An organisation's logo, or its initial on a coloured badge while the picture loads, when it
// fails or when there is none. Fitted whole when the box is not square, filling it when it is.
Item {
    id: logo
    property var item: ({})
    property real logoHeight: 30
    property real logoWidth: 50
    property real radius: Theme.radiusS
    property real initialsSize: 13
    width: logoWidth; height: logoHeight

    Rectangle {
        id: clipBox
        anchors.fill: parent
        radius: logo.radius
        color: Theme.transparent
        clip: true
        Rectangle {
            objectName: "organizationBadge"
            visible: picture.status !== Image.Ready
            anchors.centerIn: parent
            width: logo.logoHeight; height: logo.logoHeight; radius: logo.radius
            color: logo.item.badgeColor || Theme.avatarBlue
            Text {
                textFormat: Text.PlainText
                anchors.centerIn: parent
                text: logo.item.initial || ""
                color: Theme.textOnAccent; font: TextStyles.black(logo.initialsSize)
            }
        }
        Image {
            id: picture
            anchors.fill: parent
            visible: status === Image.Ready
            // Through the kit's picture loader: web addresses only, no credentials, SVG drawn by
            // QtSvg at this size.
            readonly property string address: logo.item.imageUrl || ""
            source: /^https?:\/\//i.test(address) ? "image://netimage/" + encodeURIComponent(address) : ""
            asynchronous: true
            sourceSize.width: logo.logoWidth * 2; sourceSize.height: logo.logoHeight * 2
            fillMode: logo.logoWidth === logo.logoHeight ? Image.PreserveAspectCrop : Image.PreserveAspectFit
        }
    }
}
