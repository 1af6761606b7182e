import QtQuick
import Tarvo.UiKit
// Keeps a scroll view's offset in its route's page storage under `storageKey`: written as the view
// scrolls, and put back when a view under the same key is built again (a board column swiped out
// of reach and back, a page rebuilt), once the view is tall enough to hold it; a member who
// scrolls first keeps where they scrolled to. A list is kept by the row at its top and how far that row is
// scrolled past (exact even where rows above were never drawn and their heights are estimates),
// another view by the distance from its resting place above its top margin.
QtObject {
    id: kept
    property Flickable view: null
    property string storageKey: ""
    // Off while the view has no key of its own yet: nothing is read or written.
    property bool active: storageKey.length > 0

    // The route's page storage, found on first use.
    property QtObject storage: null
    property var pendingOffset: null
    property bool started: false
    // Not before the event that built the view is over: a list whose owner swaps its rows in the
    // same event (another pipeline's cards) is measured with the rows it shows.
    property bool settled: false
    readonly property Timer settle: Timer {
        interval: 0; running: true
        onTriggered: { kept.settled = true; kept.restore() }
    }
    readonly property Connections watcher: Connections {
        target: kept.view
        function onContentHeightChanged() { kept.restore() }
        function onContentYChanged() { kept.keep() }
        function onMovementStarted() { kept.pendingOffset = null }
    }

    function bucket() {
        if (!storage && view) storage = PageStorage.bucketFor(view)
        return storage
    }
    function offsetOf() {
        if (view.indexAt !== undefined) {
            for (const dy of [1, view.spacing + 2]) {
                const i = view.indexAt(view.contentX + view.width / 2, view.contentY + dy)
                const row = i >= 0 ? view.itemAtIndex(i) : null
                if (row) return { index: i, past: view.contentY - row.y }
            }
        }
        return view.contentY - view.originY + view.topMargin
    }
    // Puts the view back where `offset` says; false while it cannot hold it yet.
    function putBack(offset) {
        if (typeof offset === "number") {
            if (view.contentHeight + view.topMargin + view.bottomMargin - view.height < offset) return false
            view.contentY = view.originY - view.topMargin + offset
            return true
        }
        if (view.count <= offset.index) return false
        view.positionViewAtIndex(offset.index, ListView.Beginning)
        const row = view.itemAtIndex(offset.index)
        if (row) view.contentY = row.y + offset.past
        return true
    }
    // Reads what was kept, once the view and its key are known.
    function start() {
        if (started || !view || !active) return
        started = true
        const store = bucket()
        const saved = store ? store.read(storageKey) : undefined
        pendingOffset = saved === undefined ? null : saved
        restore()
    }
    function restore() {
        if (!started) start()
        if (!settled || pendingOffset === null || !view) return
        if (putBack(pendingOffset)) pendingOffset = null
        else return
        keep()
    }
    onViewChanged: start()
    onActiveChanged: start()
    Component.onCompleted: start()
    // Written while the view shows rows of its own: not before what was kept is back (that stays
    // kept), nor while the view is hidden or empties as it goes.
    function keep() {
        if (!started || pendingOffset !== null || !view || !view.visible) return
        if (view.count !== undefined && view.count === 0) return
        const store = bucket()
        if (store) store.write(storageKey, offsetOf())
    }
}
