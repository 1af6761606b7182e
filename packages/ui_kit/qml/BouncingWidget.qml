import QtQuick
import Tarvo.UiKit

// The tap wrapper of every tappable control. A press shrinks the content to 91 % within 100 ms;
// the release reports `pressed` at once and springs the content back 100 ms later. Presses less
// than 400 ms apart make one burst that reports once; a press inside the burst pushes its end out
// to 400 ms after itself. Dragging off before the release springs back at once and reports
// nothing. A disabled control neither moves nor reports but still takes the press, so nothing
// behind it gets it. With `hasAction` false the control moves but opens no burst.
Item {
    id: root
    property bool enabled: true
    property bool hasAction: true
    // How far a press shrinks the content (a scale).
    property real pressedScale: 0.91
    // With it, holding the press reports `longPressed` instead of a tap.
    property bool hasLongPress: false
    signal longPressed()
    default property alias content: holder.data
    signal pressed()
    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height
    property real value: 0
    property bool windowOpen: false
    // To assistive technology every tappable is a button its owner names; pressing it through
    // them taps it. Owners that are something else (a choice, a tab) say so. The tree holds the
    // face below in its place, which tells all of this and is disabled while the tappable is: the
    // tappable itself stays enabled for Qt Quick, so that a grey one still takes its presses.
    Accessible.role: Accessible.Button
    Accessible.focusable: true
    Accessible.ignored: true
    Accessible.onPressAction: root.press()

    TapFace {
        objectName: "tapFace"
        anchors.fill: parent
        tappable: root
        enabled: root.enabled
        // Puts the face into the tree; what it tells is the tappable's.
        Accessible.role: Accessible.Button
    }

    // Below the content: a control inside (a switch, a link) takes its own presses first.
    MouseArea {
        id: area
        objectName: "bouncingArea"
        anchors.fill: parent
        cursorShape: root.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        property bool cancelled: false
        onPressed: { cancelled = false; if (root.enabled) { up.stop(); down.start() } }
        onPositionChanged: if (pressed && !containsMouse && !cancelled) { cancelled = true; release.stop(); root.springBack() }
        onReleased: {
            if (cancelled) return
            if (root.enabled) { release.restart(); root.press() }
        }
        onCanceled: { cancelled = true; release.stop(); root.springBack() }
        onPressAndHold: {
            if (!root.enabled || !root.hasLongPress) return
            cancelled = true
            root.springBack()
            root.longPressed()
        }
    }
    Item {
        id: holder
        anchors.fill: parent
        scale: 1 - (1 - root.pressedScale) * 10 * root.value
    }
    NumberAnimation { id: down; objectName: "bouncingDown"; target: root; property: "value"; to: 0.1; duration: 100 }
    NumberAnimation { id: up; target: root; property: "value"; to: 0; duration: 100 }
    Timer { id: release; objectName: "bouncingRelease"; interval: 100; onTriggered: root.springBack() }
    Timer { id: burst; interval: 400; onTriggered: root.windowOpen = false }

    function springBack() { down.stop(); up.start() }
    // A completed tap: the first of a burst reports; every one restarts the 400 ms window.
    function press() {
        if (!root.enabled || !root.hasAction) return
        const wasOpen = root.windowOpen
        root.windowOpen = true
        if (!wasOpen) root.pressed()
        burst.restart()
    }

}
