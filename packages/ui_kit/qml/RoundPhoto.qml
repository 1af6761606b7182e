import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
// A photo cut to a circle (or, with a smaller `radius`, a rounded square; each corner may have a
// radius of its own) that it covers with its middle, or with `fit` "contain" fits inside whole.
// The kit's photo provider decodes the picture at the size drawn here and cuts it, smoothed at its
// edge: a clipping item would cut it square, whatever its radius. The picture belongs to this item
// alone: a new address or the item's end lets the old one go.
// `ready` tells whether it is shown; `loading` while it comes, when `showsLoading` draws the kit's
// tinted box with its spinner in the same shape; until then, or when the photo cannot be loaded
// (`failed`), nothing is drawn and the owner shows its fallback in its place.
Image {
    id: photo
    objectName: "roundPhoto"
    property string address
    property real radius: Math.min(width, height) / 2
    property real topLeftRadius: radius
    property real topRightRadius: radius
    property real bottomRightRadius: radius
    property real bottomLeftRadius: radius
    property string fit: "cover"
    property bool showsLoading: false
    readonly property bool ready: status === Image.Ready
    readonly property bool failed: status === Image.Error
    readonly property bool loading: status === Image.Loading
    readonly property real side: Math.min(width, height)
    function share(r) { return side > 0 ? Math.max(0, Math.min(0.5, r / side)).toFixed(3) : "0" }
    readonly property string corners: [share(topLeftRadius), share(topRightRadius),
                                       share(bottomRightRadius), share(bottomLeftRadius)].join(",")
    asynchronous: true
    sourceSize: Qt.size(Math.ceil(width), Math.ceil(height))
    source: address.length === 0 || width <= 0 || height <= 0 ? ""
          : "image://photo/" + corners + "/" + (fit === "contain" ? "contain" : "cover") + "/"
            + encodeURIComponent(address)
    Loader {
        anchors.fill: parent
        active: photo.showsLoading && photo.loading
        sourceComponent: Rectangle {
            objectName: "roundPhotoLoading"
            radius: photo.radius
            color: Theme.imageShade
            BusyIndicator {
                anchors.centerIn: parent
                width: Math.min(50, photo.side); height: width
                padding: width / 5
                running: true
            }
        }
    }
}
