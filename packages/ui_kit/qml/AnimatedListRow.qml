import QtQuick
import Tarvo.UiKit
// One row of an `AnimatedRowsList`: its content is laid out at `rowHeight` and shown through a
// window of `sizeFactor` (0 to 1) of that height. A row that comes, or leaves, is animated over the
// list's `insertDuration` (500 ms unless the list says otherwise) on an ease-in-out curve: its size
// changes in the first 70 % of the time and its opacity in the rest (a leaving row fades first,
// then shrinks). A kept row whose height changes slides to it over the list's `updateDuration`
// (when the list gives one), from its first laid-out height on.
// The rows below follow its size, so they slide rather than jump.
Item {
    id: row
    property real rowHeight: 0
    property real sizeFactor: 1
    default property alias content: holder.data
    readonly property var list: ListView.view
    readonly property int duration: ReducedMotion.reduced ? 0
                                    : (list && list.insertDuration !== undefined ? list.insertDuration : 500)
    readonly property int updateDuration: ReducedMotion.reduced ? 0
                                          : (list && list.updateDuration !== undefined ? list.updateDuration : 0)
    readonly property int sizeDuration: duration * 0.7
    readonly property int fadeDuration: duration - sizeDuration
    // The height drawn: `rowHeight`, reached over `updateDuration` when it changes in a kept row.
    property real shownHeight: rowHeight
    property bool laidOut: false
    onRowHeightChanged: if (rowHeight > 0) Qt.callLater(function() { row.laidOut = true })
    Behavior on shownHeight { enabled: row.laidOut && row.updateDuration > 0; NumberAnimation { duration: row.updateDuration; easing.type: Easing.InOutQuad } }
    width: ListView.view ? ListView.view.width : 0
    height: shownHeight * sizeFactor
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
