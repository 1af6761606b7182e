import QtQuick
// The one action control of a composer (send, stop, microphone, recording-send), chosen by its
// `key`: a change of control fades and scales the new one in over `swapDuration`, centred where the
// old one was.
Item {
    id: slot
    objectName: "composerActionSlot"
    property string key
    property Component control: null
    property int swapDuration: 200
    Loader {
        id: loader
        objectName: "composerAction_" + slot.key
        anchors.centerIn: parent
        width: slot.width; height: slot.height
        sourceComponent: slot.control
        property bool settled: false
        Component.onCompleted: settled = true
        onSourceComponentChanged: if (settled) swap.restart()
    }
    ParallelAnimation {
        id: swap
        NumberAnimation { target: loader; property: "opacity"; from: 0; to: 1; duration: slot.swapDuration }
        NumberAnimation { target: loader; property: "scale"; from: 0.6; to: 1; duration: slot.swapDuration }
    }
}
