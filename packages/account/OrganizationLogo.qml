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
        objectName: "organizationBadge"
        visible: !picture.ready
        anchors.centerIn: parent
        width: logo.logoHeight; height: logo.logoHeight; radius: logo.radius
        color: logo.item.badgeColor || Theme.avatarBlue
        Text {
            textFormat: Text.PlainText
            anchors.centerIn: parent
            text: logo.item.initial || ""
            color: Theme.textOnAccent; font: TextStyles.weighted(800, logo.initialsSize)
        }
    }
    // Through the kit's photo provider: web addresses only, no credentials, an SVG drawn by QtSvg at
    // this size; the box's corners cut the picture.
    RoundPhoto {
        id: picture
        objectName: "organizationPicture"
        anchors.fill: parent
        radius: logo.radius
        fit: logo.logoWidth === logo.logoHeight ? "cover" : "contain"
        readonly property string given: logo.item.imageUrl || ""
        address: /^https?:\/\//i.test(given) ? given : ""
    }
}
