import QtQuick
import Tarvo.UiKit
// The busy layer of a page or view: while any of `pendingIds` is in the app-wide pending list, a
// spinner (radius 30) covers its area, centred in what the top inset and the keyboard leave free,
// and takes the taps meant for the content; otherwise nothing.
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
