import QtQuick
import Tarvo.UiKit
import Tarvo.ChatKit
// A message picture, loaded only from where ChatKit allows (https, the member's own pending
// files); anything else stays a grey fill. Its frame is clipped square: a layer would not round the
// picture either, and in the software renderer it costs a texture per picture on every frame.
Rectangle {
    id: picture
    objectName: "chatPicture"
    property string source
    property int fillMode: Image.PreserveAspectCrop
    property string heroTag
    property var tapAction: null
    readonly property string loadable: ChatKit.pictureSource(source)
    readonly property alias status: image.status
    readonly property alias imageSize: image.implicitWidth
    readonly property size naturalSize: Qt.size(image.implicitWidth, image.implicitHeight)
    // The picture is decoded at the size it is drawn (in device pixels), not at the size it was
    // taken: a list of photos keeps screens' worth of thumbnails, not camera frames. A page that
    // zooms sets an empty size to get the whole picture.
    property size decodeSize: Qt.size(Math.ceil(width * Screen.devicePixelRatio), Math.ceil(height * Screen.devicePixelRatio))
    color: Theme.surfaceMuted
    clip: true
    // The full-screen page flies from and back to the picture that carries its tag.
    onHeroTagChanged: ChatKit.setHero(picture, heroTag)
    Component.onCompleted: if (heroTag.length > 0) ChatKit.setHero(picture, heroTag)
    Image {
        id: image
        anchors.fill: parent
        fillMode: picture.fillMode
        asynchronous: true
        source: picture.loadable
        sourceSize: picture.decodeSize
        visible: status === Image.Ready
    }
    TapHandler { enabled: picture.tapAction !== null && picture.loadable.length > 0; onTapped: picture.tapAction() }
    HoverHandler { enabled: picture.tapAction !== null && picture.loadable.length > 0; cursorShape: Qt.PointingHandCursor }
}
