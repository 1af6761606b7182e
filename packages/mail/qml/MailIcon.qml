import QtQuick
import Tarvo.Mail

// An outline icon of the mail set on the 24 grid, drawn through the SVG renderer.
Image {
    id: icon
    property string name
    property int size: 16
    property color color: MailTheme.muted
    property bool filled: false
    width: size
    height: size
    sourceSize: Qt.size(size * 2, size * 2)
    fillMode: Image.PreserveAspectFit
    source: name.length > 0 ? MailTheme.icon(name, color, filled) : ""
}
