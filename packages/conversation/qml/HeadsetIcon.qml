import QtQuick
import QtQuick.Shapes
import Tarvo.UiKit
// An outline headset with its microphone: the band over two ear cups, the boom from the right cup
// to the mouth. Drawn on a 24-unit grid scaled to the item's width, stroked in `color`.
Item {
    id: icon
    property color color: Theme.accent
    implicitWidth: 24
    implicitHeight: 24
    Shape {
        anchors.fill: parent
        layer.enabled: true
        layer.samples: 4
        ShapePath {
            scale: Qt.size(icon.width / 24, icon.height / 24)
            strokeColor: icon.color
            strokeWidth: 1.8 * icon.width / 24
            fillColor: Theme.transparent
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            // The band and the left cup, then the right cup.
            PathSvg { path: "M3 17v-5a9 9 0 0 1 18 0v5 M3 13h2a2 2 0 0 1 2 2v2a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2z M21 13h-2a2 2 0 0 0-2 2v2a2 2 0 0 0 2 2h0a2 2 0 0 0 2-2z" }
        }
        ShapePath {
            scale: Qt.size(icon.width / 24, icon.height / 24)
            strokeColor: icon.color
            strokeWidth: 1.8 * icon.width / 24
            fillColor: Theme.transparent
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            // The microphone's boom and its tip.
            PathSvg { path: "M20 18.5v.5a3 3 0 0 1-3 3h-3.5" }
        }
        ShapePath {
            scale: Qt.size(icon.width / 24, icon.height / 24)
            strokeColor: Theme.transparent
            fillColor: icon.color
            PathSvg { path: "M13.5 20.6a1.4 1.4 0 1 0 0 2.8a1.4 1.4 0 1 0 0-2.8z" }
        }
    }
}
