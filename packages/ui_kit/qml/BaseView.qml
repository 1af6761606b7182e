import QtQuick
import Tarvo.UiKit
// The lighter frame of sheets, popups and dialog bodies: the content built by `builder`, a tap on
// empty space hiding the keyboard, and the busy layer that follows `pendingIds`. A view drawn over
// the whole window around a card of its own (a dialog's message) sets `passesTapsOutside`: a
// press on its empty space then goes on to the route's barrier, which closes the dialog.
Item {
    id: view
    objectName: "baseView"
    property Component builder: null
    property var pendingIds: []
    property real keyboardInset: Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height : 0
    readonly property Item content: body.item
    readonly property bool busy: busyLayer.busy
    implicitWidth: body.implicitWidth
    implicitHeight: body.implicitHeight
    property bool passesTapsOutside: false
    MouseArea {
        objectName: "baseViewBackground"
        anchors.fill: parent
        onPressed: function(mouse) {
            if (!view.passesTapsOutside) return
            Keyboard.hide(view)
            mouse.accepted = false
        }
        onClicked: Keyboard.hide(view)
    }
    Loader { id: body; anchors.fill: parent; sourceComponent: view.builder }
    BusyLayer { id: busyLayer; anchors.fill: parent; pendingIds: view.pendingIds || []; bottomInset: view.keyboardInset }
}
