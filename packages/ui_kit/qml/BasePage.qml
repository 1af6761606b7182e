import QtQuick
import Tarvo.UiKit
// The frame of every full screen: an optional top bar and bottom bar, the body (rounded at the top
// with `roundedTop` or `roundedTopSecond`, filled `bodyColor`) built by `builder`, and the busy
// layer that follows `pendingIds`. A tap on empty space hides the keyboard. The page hears when it
// becomes fully shown or hidden, and when the application becomes active or inactive while shown.
Item {
    id: page
    objectName: "basePage"
    property Component builder: null
    property var pendingIds: []
    property Component appBar: null
    property Component bottomNavigationBar: null
    property bool roundedTop: false
    property bool roundedTopSecond: false
    property bool resizeToAvoidBottomInset: false
    property var onFocusGained: null
    property var onFocusLost: null
    property var onVisibilityGained: null
    property color backgroundColor: Theme.transparent
    property color bodyColor: Theme.backgroundBody
    // The on-screen keyboard's height and the top view inset (none on a desktop unless given).
    property real keyboardInset: Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height : 0
    property real topViewInset: 0
    readonly property Item content: body.item
    readonly property bool busy: busyLayer.busy

    // Shown: the page and every item above it visible, with an area.
    readonly property bool shown: page.visible && page.width > 0 && page.height > 0
    // Whether the application is in front; a test may drive it.
    property bool appActive: Qt.application.state === Qt.ApplicationActive
    property bool wasShown: false
    // Focus is gained and lost in turn, never twice in a row (the application coming to the front
    // as the first page shows is no second gain).
    property bool focused: false
    function gainFocus() { if (focused) return; focused = true; if (onFocusGained) onFocusGained() }
    function loseFocus() { if (!focused) return; focused = false; if (onFocusLost) onFocusLost() }
    function notifyShown() {
        if (shown === wasShown) return
        wasShown = shown
        if (shown) {
            gainFocus()
            if (onVisibilityGained) onVisibilityGained()
        } else {
            loseFocus()
        }
    }
    onShownChanged: notifyShown()
    Component.onCompleted: notifyShown()
    onAppActiveChanged: {
        if (!shown) return
        if (appActive) gainFocus()
        else loseFocus()
    }

    Rectangle { anchors.fill: parent; color: page.backgroundColor }
    // A tap that no control takes hides the keyboard.
    MouseArea { objectName: "basePageBackground"; anchors.fill: parent; onClicked: Keyboard.hide(page) }
    Loader { id: top; objectName: "basePageAppBar"; width: page.width; sourceComponent: page.appBar }
    Loader {
        id: bottom
        objectName: "basePageBottomBar"
        // Drawn over the body, which runs behind it.
        z: 1
        width: page.width; anchors.bottom: parent.bottom
        anchors.bottomMargin: page.resizeToAvoidBottomInset ? page.keyboardInset : 0
        sourceComponent: page.bottomNavigationBar
    }
    Item {
        id: bodyArea
        objectName: "basePageBody"
        anchors.top: top.bottom; anchors.left: parent.left; anchors.right: parent.right
        // The body runs behind a bottom bar when there is one.
        anchors.bottom: page.bottomNavigationBar ? parent.bottom : bottom.top
        anchors.bottomMargin: page.resizeToAvoidBottomInset && !page.bottomNavigationBar ? page.keyboardInset : 0
        Rectangle {
            id: fill
            objectName: "basePageBodyFill"
            anchors.fill: parent
            color: page.bodyColor
            radius: page.roundedTop || page.roundedTopSecond ? ScreenUtil.r(10) : 0
            // Bottom corners stay square.
            Rectangle { visible: parent.radius > 0; anchors.bottom: parent.bottom; width: parent.width; height: parent.radius; color: parent.color }
            clip: true
        }
        Loader { id: body; anchors.fill: parent; sourceComponent: page.builder }
        BusyLayer {
            id: busyLayer
            anchors.fill: parent
            pendingIds: page.pendingIds
            topInset: page.topViewInset
            bottomInset: page.keyboardInset
        }
    }
    Component.onDestruction: wasShown = false
}
