import QtQuick
import Tarvo.UiKit

// An icon of the catalogue by name, tinted when `color` is set (every pixel takes the tint and keeps
// its coverage). With only a width the height follows the picture.
Image {
    id: icon
    property string name
    property color color: Theme.transparent
    property bool flag: false
    property bool round: false
    fillMode: flag ? Image.PreserveAspectCrop : Image.PreserveAspectFit
    smooth: true
    cache: true
    readonly property string tintText: color.a > 0 ? "?color=" + encodeURIComponent(color.toString()) : ""
    source: name.length === 0 ? "" : "image://icons/" + (flag ? "flag/" + name.toLowerCase() + (round ? "?round=1" : "") : name + tintText)
    sourceSize.width: width > 0 ? Math.ceil(width * Screen.devicePixelRatio) : 24
    sourceSize.height: height > 0 ? Math.ceil(height * Screen.devicePixelRatio) : 0
}
