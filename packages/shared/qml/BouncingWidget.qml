import QtQuick

// Presses with a small shrink (to 91 %) and runs `pressed` at most once per burst of presses 400 ms
// apart.
Item {
    id: root
    property bool enabled: true
    default property alias content: holder.data
    signal pressed()
    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height
    property real value: 0

    Item {
        id: holder
        anchors.fill: parent
        scale: 1 - 0.9 * root.value
    }
    NumberAnimation on value { id: down; running: false; to: 0.1; duration: 100 }
    NumberAnimation on value { id: up; running: false; to: 0; duration: 100 }
    Timer { id: release; interval: 100; onTriggered: { down.stop(); up.start() } }
    Timer { id: burst; interval: 400 }

    function press() {
        if (!burst.running) root.pressed()
        burst.restart()
    }

    MouseArea {
        anchors.fill: parent
        enabled: root.enabled
        cursorShape: Qt.PointingHandCursor
        onPressed: { up.stop(); down.start() }
        onReleased: { release.restart(); root.press() }
        onCanceled: { down.stop(); up.start() }
    }
}
