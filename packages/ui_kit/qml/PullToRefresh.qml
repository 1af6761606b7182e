import QtQuick
// The pull-to-refresh gesture of a list or a scrolling page, drawn by the shared header above the
// content. Declared inside the list it serves, which `flickable` names; an empty list pulls too.
// Pulled past the header's trigger distance and let go, it asks once for `refresh`; the header
// then stays open, saying "refreshing", while `busy` (the owner's load) holds, and closes as the
// load ends, holding no result. A refresh that starts no load closes it at once, and so does every
// refresh of an owner whose refresh `endsAtOnce` (its data arrive later). The header's message
// line tells when the last refresh ended well; an owner whose load can fail says so in `failed`
// when it ends, and the time stays the last good one.
RefreshHeader {
    id: pull
    objectName: "pullToRefresh"
    required property Flickable flickable
    property bool busy: false
    property bool endsAtOnce: false
    property bool failed: false
    // When the last refresh ended well; null before the first.
    property var lastUpdated: null
    signal refresh()

    // Pulled past the trigger while the finger is down.
    property bool armed: false
    // The load a pull started runs.
    property bool holding: false
    readonly property real pulled: flickable.originY - flickable.contentY

    // Above the content, in the flickable's content item: a ListView keeps items declared inside
    // it as its own children, outside its content, where its clip would hide the header.
    parent: flickable.contentItem
    y: flickable.originY - height
    width: flickable.width
    pullDistance: holding ? triggerDistance : Math.max(0, pulled)
    refreshState: holding ? "processing" : (armed ? "armed" : "pulling")
    message: lastUpdated ? Qt.formatTime(lastUpdated, "hh:mm") : ""
    onBusyChanged: if (!busy && holding) finish()

    // The refresh ended: the header closes at once. Whether it went well is read once the owner's
    // state has settled, since its load's end and its failure may arrive in either order.
    function finish() {
        holding = false
        // Giving the header's room back moves the list home only while it stands still; a load
        // that ends while the list still springs back from the release would leave it resting on
        // the room that is gone, the header open over an empty gap. Send it home from wherever it
        // is, unless the member holds it.
        if (!flickable.dragging) flickable.returnToBounds()
        Qt.callLater(function() { if (!pull.failed) pull.lastUpdated = new Date() })
    }

    Connections {
        target: pull.flickable
        enabled: pull.enabled
        function onContentYChanged() {
            if (pull.flickable.dragging && !pull.holding) pull.armed = pull.pulled >= pull.triggerDistance
        }
        function onDraggingChanged() {
            if (pull.flickable.dragging || !pull.armed) return
            pull.armed = false
            pull.holding = true
            pull.refresh()
            if (!pull.busy || pull.endsAtOnce) pull.finish()
        }
    }
    // While the load runs the list keeps room for the header above its content.
    Binding {
        target: pull.flickable
        property: "topMargin"
        value: pull.triggerDistance
        when: pull.holding
        restoreMode: Binding.RestoreBindingOrValue
    }
}
