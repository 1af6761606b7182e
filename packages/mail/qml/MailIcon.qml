import QtQuick
import Tarvo.Mail

// An outline icon of the mail set on the 24 grid, drawn through the SVG renderer. Its size is
// also its implicit size, which is what layouts go by (the picture itself is drawn from a source
// twice as large, for sharpness).
Item {
    id: icon
    property string name
    property int size: 16
    property color color: MailTheme.muted
    property bool filled: false
    width: size
    height: size
    implicitWidth: size
    implicitHeight: size
    Image {
        anchors.fill: parent
        sourceSize: Qt.size(icon.size * 2, icon.size * 2)
        fillMode: Image.PreserveAspectFit
        source: icon.name.length > 0 ? MailTheme.icon(icon.name, icon.color, icon.filled) : ""
    }
}
