import QtQuick
import Tarvo.Call
// Over the main window's content: the floating panel of a call whose page was closed while it
// goes on; a new panel for each call.
Item {
    id: host
    objectName: "callPanelHost"
    Loader {
        id: loader
        anchors.fill: parent
        active: ActiveCalls.panel !== null
        sourceComponent: Item {
            CallFloatingPanel {
                controller: ActiveCalls.panel
                title: ActiveCalls.panelTitle
            }
        }
    }
}
