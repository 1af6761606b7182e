import QtQuick
import Tarvo.UiKit
// One picture at its own aspect ratio, as large as fits the box: a square placeholder until the
// picture's size is known.
Item {
    id: fitted
    objectName: "fittedPicture"
    property string source
    property real maxWidth: 220
    property real maxHeight: 220
    property color borderColor: Theme.border
    property real radius: 12
    property string heroTag
    property var tapAction: null
    readonly property real pictureWidth: picture.naturalSize.width
    readonly property real pictureHeight: picture.naturalSize.height
    readonly property bool known: pictureWidth > 0 && pictureHeight > 0
    readonly property real scaleFactor: known ? Math.min(maxWidth / pictureWidth, maxHeight / pictureHeight) : 1
    width: known ? pictureWidth * scaleFactor : Math.min(maxWidth, maxHeight)
    height: known ? pictureHeight * scaleFactor : Math.min(maxWidth, maxHeight)
    ChatPicture {
        id: picture
        anchors.fill: parent
        source: fitted.source
        radius: fitted.radius
        heroTag: fitted.heroTag
        tapAction: fitted.tapAction
        // Decoded no larger than the box it must fit; the aspect ratio, which sets the box, stays.
        decodeSize: Qt.size(Math.ceil(fitted.maxWidth * Screen.devicePixelRatio), Math.ceil(fitted.maxHeight * Screen.devicePixelRatio))
    }
    Rectangle { anchors.fill: parent; radius: fitted.radius; color: Theme.transparent; border.color: fitted.borderColor; border.width: 1 }
}
