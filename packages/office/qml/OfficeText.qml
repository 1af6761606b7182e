import QtQuick
import Tarvo.Office

// The office's text style: Inter, ink by default.
Text {
    property real size: 13
    font.family: "Inter"
    font.pixelSize: size
    color: OfficeKit.ink
    lineHeight: 1.15
    elide: Text.ElideRight
}
