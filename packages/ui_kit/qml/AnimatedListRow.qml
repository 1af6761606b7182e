import QtQuick
import Tarvo.UiKit
// One row of an `AnimatedRowsList`: its content is laid out at `rowHeight` and shown through a
// window of `sizeFactor` (0 to 1) of that height. A row that comes, or leaves, is animated over
// 500 ms on an ease-in-out curve: its size changes in the first 70 % of the time and its opacity
// in the rest (a leaving row fades first, then shrinks). The rows below follow its size, so they
// slide rather than jump.
Item {
    id: row
    property real rowHeight: 0
    property real sizeFactor: 1
    default property alias content: holder.data
    readonly property int duration: ReducedMotion.reduced ? 0 : 500
    readonly property int sizeDuration: duration * 0.7
    readonly property int fadeDuration: duration - sizeDuration
    width: ListView.view ? ListView.view.width : 0
    height: rowHeight * sizeFactor
    clip: sizeFactor < 1
    Item { id: holder; width: row.width; height: row.rowHeight }

    SequentialAnimation {
        id: comeIn
        NumberAnimation { target: row; property: "sizeFactor"; to: 1; duration: row.sizeDuration; easing.type: Easing.InOutQuad }
        NumberAnimation { target: row; property: "opacity"; to: 1; duration: row.fadeDuration; easing.type: Easing.InOutQuad }
    }
    SequentialAnimation {
        id: leave
        PropertyAction { target: row; property: "ListView.delayRemove"; value: true }
        NumberAnimation { target: row; property: "opacity"; to: 0; duration: row.fadeDuration; easing.type: Easing.InOutQuad }
        NumberAnimation { target: row; property: "sizeFactor"; to: 0; duration: row.sizeDuration; easing.type: Easing.InOutQuad }
        PropertyAction { target: row; property: "ListView.delayRemove"; value: false }
    }
    ListView.onAdd: {
        leave.stop()
        row.opacity = 0
        row.sizeFactor = 0
        comeIn.start()
    }
    ListView.onRemove: {
        comeIn.stop()
        leave.start()
    }
}
