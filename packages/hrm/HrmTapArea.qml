import QtQuick
// A pressable area with an accessible button name: `tapped` on a click or the assistive press.
MouseArea {
    id: area
    property string name
    signal tapped()
    anchors.fill: parent
    cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
    Accessible.role: Accessible.Button
    Accessible.name: name
    Accessible.onPressAction: if (area.enabled) area.tapped()
    onClicked: area.tapped()
}
