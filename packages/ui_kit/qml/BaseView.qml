import QtQuick
import Tarvo.UiKit
// The lighter frame of sheets, popups and dialog bodies: the content built by `builder`, a tap on
// empty space hiding the keyboard, and the busy layer that follows `pendingIds`.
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
    MouseArea { objectName: "baseViewBackground"; anchors.fill: parent; onClicked: Keyboard.hide(view) }
    Loader { id: body; anchors.fill: parent; sourceComponent: view.builder }
    BusyLayer { id: busyLayer; anchors.fill: parent; pendingIds: view.pendingIds || []; bottomInset: view.keyboardInset }
}
