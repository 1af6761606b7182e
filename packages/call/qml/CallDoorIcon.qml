import QtQuick
import Tarvo.UiKit
// A door, outlined in `color`: what marks the guests waiting in a meeting's lobby.
Item {
    id: door
    objectName: "callDoorIcon"
    property color color: Theme.textOnAccent
    readonly property real stroke: Math.max(1.5, width / 11)
    width: 18; height: 18
    Accessible.ignored: true
    // The leaf.
    Rectangle {
        x: door.width * 0.22; y: door.height * 0.06
        width: door.width * 0.56; height: door.height * 0.86
        radius: door.stroke / 2
        color: Theme.transparent
        border.color: door.color
        border.width: door.stroke
    }
    // The handle.
    Rectangle {
        x: door.width * 0.58 - width / 2; y: door.height * 0.5 - height / 2
        width: door.stroke * 1.4; height: width; radius: width / 2
        color: door.color
    }
    // The sill.
    Rectangle {
        x: door.width * 0.06; y: door.height * 0.92 - door.stroke / 2
        width: door.width * 0.88; height: door.stroke; radius: door.stroke / 2
        color: door.color
    }
}
