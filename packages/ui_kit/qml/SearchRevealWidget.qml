import QtQuick

// Shows its child when visible and an empty full-width box otherwise; the switch grows the child
// from its top edge, fades it in and slides it down from a quarter of its height (240 ms).
Item {
    id: root
    property bool shown: false
    default property alias content: holder.data
    readonly property string key: shown ? "search" : "none"
    width: parent ? parent.width : 0
    property real progress: shown ? 1 : 0
    Behavior on progress { NumberAnimation { duration: 240; easing.type: root.shown ? Easing.OutCubic : Easing.InCubic } }
    implicitHeight: holder.childrenRect.height * progress
    clip: true
    Item {
        id: holder
        width: root.width; height: childrenRect.height
        opacity: root.progress
        visible: root.progress > 0
        y: -(1 - root.progress) * height / 4
    }
}
