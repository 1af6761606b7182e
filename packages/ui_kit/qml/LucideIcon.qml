import QtQuick
import Tarvo.UiKit

// A Lucide line icon ("mic", "micOff", "video", "videoOff", "screenShare", "screenShareOff",
// "captions", "captionsOff") stroked in `color`, `size` x `size`.
Image {
    id: icon
    property string name
    property color color: Theme.textInk
    property real size: 24
    width: size; height: size
    smooth: true
    source: name.length === 0 ? "" : "image://lucide/" + name + "?color=" + encodeURIComponent(color.toString())
    sourceSize.width: Math.ceil(size * Screen.devicePixelRatio)
    sourceSize.height: Math.ceil(size * Screen.devicePixelRatio)
}
