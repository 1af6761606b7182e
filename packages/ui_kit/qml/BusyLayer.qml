import QtQuick
import Tarvo.UiKit
// The busy layer of a page or view: while any of `pendingIds` is in the app-wide pending list, a
// spinner (radius 30) covers its area, centred in what the top inset and the keyboard leave free,
// takes the taps meant for the content and keeps the content (what is drawn below the layer) from
// assistive tools; otherwise nothing.
Item {
    id: layer
    property var pendingIds: []
    property real topInset: 0
    property real bottomInset: 0
    readonly property bool busy: {
        const global = RootController.pendingIds
        for (let i = 0; i < pendingIds.length; ++i) if (global.indexOf(pendingIds[i]) >= 0) return true
        return false
    }
    AssistiveCover { overlay: layer; active: layer.busy }
    Item {
        objectName: "busyLayer"
        visible: layer.busy
        anchors.fill: parent
        anchors.topMargin: layer.topInset
        anchors.bottomMargin: layer.bottomInset
        MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons; hoverEnabled: true; onWheel: function(w) { w.accepted = true } }
        LoadingIndicatorWidget { objectName: "busySpinner"; anchors.centerIn: parent; radius: 30 }
    }
}
