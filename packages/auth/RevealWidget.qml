import QtQuick
// Shows its content when `shown`: it grows from zero height (from its top edge) while fading in,
// and leaves the same way, 300 ms ease-in-out. Hidden, it takes no space.
Item {
    id: reveal
    property bool shown: true
    default property alias content: holder.data
    // Shown at full height. While it grows, the part still clipped away takes no press.
    readonly property bool open: shown && height >= holder.childrenRect.height - 0.5
    width: parent ? parent.width : holder.childrenRect.width
    clip: height < holder.childrenRect.height - 0.5  // only while it grows or shrinks, so a drop-down can overflow
    opacity: shown ? 1 : 0
    height: shown ? holder.childrenRect.height : 0
    visible: height > 0.5
    Behavior on height { NumberAnimation { duration: 300; easing.type: Easing.InOutQuad } }
    Behavior on opacity { NumberAnimation { duration: 300; easing.type: Easing.InOutQuad } }
    Item { id: holder; width: reveal.width; height: childrenRect.height }
}
