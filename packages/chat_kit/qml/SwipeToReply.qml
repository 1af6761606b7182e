import QtQuick
import Tarvo.UiKit
// Drag a row to the right (touch, pen or touchpad, never the mouse) to reply: past 64 the
// indicator fills and further motion moves the row at 35 %; released there, `replyAction` runs once
// and the row springs back.
Item {
    id: swipe
    property var replyAction: null
    property real offset: 0
    readonly property real threshold: ScreenUtil.h(64)
    readonly property real maxOffset: ScreenUtil.h(88)
    readonly property real progress: Math.max(0, Math.min(1, offset / threshold))
    default property alias content: holder.data
    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    function update(dx) {
        const armed = offset >= threshold
        offset = Math.max(0, Math.min(maxOffset, offset + (armed ? 0.35 * dx : dx)))
    }
    function end() {
        if (offset >= threshold && replyAction) replyAction()
        back.restart()
    }
    NumberAnimation { id: back; target: swipe; property: "offset"; to: 0; duration: 220; easing.type: Easing.OutCubic }

    Rectangle {
        objectName: "replyIndicator"
        visible: swipe.progress > 0
        x: 8; anchors.verticalCenter: parent.verticalCenter
        width: 30; height: 30; radius: 15
        opacity: swipe.progress
        scale: 0.6 + 0.4 * swipe.progress
        color: swipe.progress >= 1 ? Theme.accent : Theme.surfaceMuted
        AppIcon { anchors.centerIn: parent; width: 16; height: 16; name: swipe.progress > 0 ? "undoArrow" : ""; color: swipe.progress >= 1 ? Theme.textOnAccent : Theme.textSecondary }
    }
    Item { id: holder; x: swipe.offset; width: swipe.width; height: swipe.height }
    DragHandler {
        id: drag
        enabled: swipe.replyAction !== null
        target: null
        xAxis.enabled: true
        yAxis.enabled: false
        acceptedDevices: PointerDevice.TouchScreen | PointerDevice.Stylus | PointerDevice.TouchPad
        property real last: 0
        onActiveChanged: {
            if (active) last = 0
            else swipe.end()
        }
        onTranslationChanged: {
            swipe.update(translation.x - last)
            last = translation.x
        }
    }
}
