import QtQuick
import QtQuick.Shapes
import Tarvo.UiKit
// An outline icon of the chat's own, drawn from its outline on a 24-unit grid (`strokes`, an SVG
// path, and `fills` for the solid parts) scaled to the item's width, in `color`.
Item {
    id: icon
    property string strokes
    property string fills
    property color color: Theme.textSecondary
    property real strokeWidth: 1.8
    implicitWidth: 24
    implicitHeight: 24
    Shape {
        anchors.fill: parent
        layer.enabled: true
        layer.samples: 4
        ShapePath {
            scale: Qt.size(icon.width / 24, icon.height / 24)
            strokeColor: icon.color
            strokeWidth: icon.strokeWidth * icon.width / 24
            fillColor: Theme.transparent
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            PathSvg { path: icon.strokes }
        }
        ShapePath {
            scale: Qt.size(icon.width / 24, icon.height / 24)
            strokeColor: Theme.transparent
            fillColor: icon.fills.length > 0 ? icon.color : Theme.transparent
            PathSvg { path: icon.fills.length > 0 ? icon.fills : "M0 0" }
        }
    }
}
