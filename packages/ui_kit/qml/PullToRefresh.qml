import QtQuick
// The pull-to-refresh gesture of a list or a scrolling page, drawn by the shared header above the
// content. Declared inside the list it serves, which `flickable` names. Pulled past the header's
// trigger distance and let go, it asks once for `refresh`; the header then stays open, saying
// "refreshing", while `busy` (the owner's load) holds, and closes as the load ends. A refresh that
// starts no load closes it at once.
RefreshHeader {
    id: pull
    objectName: "pullToRefresh"
    required property Flickable flickable
    property bool busy: false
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
    onBusyChanged: if (!busy) holding = false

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
            if (!pull.busy) pull.holding = false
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
