import QtQuick
// A pressable area with an accessible button name: `tapped` on a click or the assistive press.
MouseArea {
    id: area
    property string name
    property int role: Accessible.Button
    signal tapped()
    anchors.fill: parent
    cursorShape: Qt.PointingHandCursor
    Accessible.role: role
    Accessible.name: name
    Accessible.onPressAction: area.tapped()
    onClicked: area.tapped()
}
