import QtQuick
import Tarvo.UiKit
// Rebuilds its content from the app-wide pending identifiers each time that list changes.
Loader {
    id: root
    property var builder: null        // function(pendingIds) -> Component
    readonly property var pendingIds: RootController.pendingIds
    sourceComponent: builder ? builder(pendingIds) : null
}
