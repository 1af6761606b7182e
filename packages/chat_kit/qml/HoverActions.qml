import QtQuick
import Tarvo.ChatKit
// Shows the desktop hover toolbar of a row while the pointer is over the row or the toolbar, or
// while something the toolbar opened still runs (a hold); it goes 80 ms after the pointer left
// both, so the pointer can travel from the row onto the toolbar.
Item {
    id: hover
    property Component toolbar: null
    property var row: ChatKit.emptyRow
    // "overEnd" (others' bubbles), "overStart" (own bubbles), "rowEnd" (desktop rows)
    property string placement: "overEnd"
    property bool overRow: false
    property bool overToolbar: false
    property int holds: 0
    readonly property bool wanted: toolbar !== null && (overRow || overToolbar || holds > 0)
    property bool shown: false
    default property alias content: holder.data
    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height
    z: shown ? 10 : 0

    function update() { shown = wanted }
    function reset() {
        leave.stop()
        overRow = false
        overToolbar = false
        holds = 0
        shown = false
    }
    // Keeps the toolbar while `promise` (anything with then()) runs.
    function hold(promise) {
        holds += 1
        const release = () => { holds = Math.max(0, holds - 1); update() }
        if (promise && typeof promise.then === "function") promise.then(release, release)
        else release()
    }
    Timer { id: leave; interval: 80; onTriggered: hover.update() }
    Item { id: holder; width: hover.width; height: hover.height }
    HoverHandler {
        enabled: hover.toolbar !== null
        onHoveredChanged: {
            hover.overRow = hovered
            if (hovered) hover.update()
            else leave.restart()
        }
    }
    Loader {
        id: bar
        objectName: "hoverToolbar"
        active: hover.shown
        sourceComponent: hover.toolbar
        readonly property real w: Math.min(hover.width, 80)
        y: -34
        x: hover.placement === "overEnd" ? hover.width - w
         : hover.placement === "overStart" ? w - (item ? item.width : 0)
         : hover.width - 24 - (item ? item.width : 0)
        onLoaded: {
            if (("row" in item)) item.row = hover.row
            if (("hold" in item)) item.hold = hover.hold
        }
        HoverHandler {
            onHoveredChanged: {
                hover.overToolbar = hovered
                if (hovered) hover.update()
                else leave.restart()
            }
        }
    }
}
