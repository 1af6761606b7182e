import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
// One picture by address: an asset of the application, or through the kit's picture loader a
// picture from the web (https; disk-cached) or a temporary file the program wrote itself (any
// other path or scheme is refused there and shows the placeholder); a spinner on a light indigo box while it loads, and the placeholder
// (or the profile-picture placeholder) when there is nothing to show or loading fails.
Item {
    id: root
    objectName: "networkImage"
    property string imageUrl
    property Component placeholder: null
    property int fillMode: Image.PreserveAspectCrop
    implicitWidth: ScreenUtil.w(128)
    implicitHeight: ScreenUtil.h(128)
    clip: true

    readonly property bool isAsset: imageUrl.length > 0 && imageUrl.indexOf("http") < 0 && !imageUrl.startsWith("/")
    readonly property bool failed: imageUrl.length === 0 || picture.status === Image.Error
    readonly property bool loading: picture.status === Image.Loading

    Image {
        id: picture
        objectName: "networkImagePicture"
        anchors.fill: parent
        fillMode: root.fillMode
        asynchronous: true
        sourceSize: Qt.size(Math.ceil(root.width), Math.ceil(root.height))
        source: root.imageUrl.length === 0 ? ""
              : root.isAsset ? "qrc:/" + root.imageUrl
              : "image://netimage/" + encodeURIComponent(root.imageUrl)
        visible: status === Image.Ready
    }
    // The spinner is made only while a picture loads: one that is shown or failed keeps none.
    Loader {
        anchors.centerIn: parent
        active: root.loading
        sourceComponent: Rectangle {
            objectName: "networkImageLoading"
            width: ScreenUtil.w(200); height: ScreenUtil.h(200)
            color: Theme.imageShade
            BusyIndicator { anchors.centerIn: parent; width: 50; height: 50; running: true }
        }
    }
    Loader {
        objectName: "networkImagePlaceholder"
        anchors.centerIn: parent
        active: root.failed
        sourceComponent: root.placeholder ? root.placeholder : fallback
    }
    Component {
        id: fallback
        AppIcon { width: 34; height: 34; name: root.imageUrl.length === 0 ? "person" : "profilePicPlaceholder"; color: Theme.textSecondary }
    }
}
