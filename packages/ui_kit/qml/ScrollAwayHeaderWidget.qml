import QtQuick
import Tarvo.UiKit
// A header that slides away while the content below it scrolls towards its end and comes back
// when the content scrolls back (steps of less than 3 pixels change nothing; the top of the list,
// or any horizontal scroll, always shows it; a step at the very end changes nothing). `flickable`
// is the content's scrolling list; a horizontal list inside the content reports through onScroll.
Item {
    id: widget
    objectName: "scrollAwayHeader"
    property Component collapsibleHeader
    property Component content
    property Flickable flickable: null
    property bool headerVisible: true
    property real factor: headerVisible ? 1 : 0
    Behavior on factor { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }
    readonly property Item contentItem: contentLoader.item
    readonly property Item headerItem: headerLoader.item

    // One scroll step; answers false so that outer listeners also see it.
    function onScroll(horizontal, pixels, minExtent, maxExtent, delta) {
        const v = FormKit.headerVisibleAfterScroll(horizontal, pixels, minExtent, maxExtent, delta)
        if (v >= 0) setVisible(v === 1)
        return false
    }
    function setVisible(flag) { if (flag !== headerVisible) headerVisible = flag }

    Item {
        id: headerBox
        objectName: "scrollAwayHeaderBox"
        width: widget.width
        height: headerLoader.implicitHeight * widget.factor
        clip: true
        Loader { id: headerLoader; width: widget.width; sourceComponent: widget.collapsibleHeader }
    }
    Loader {
        id: contentLoader
        y: headerBox.height
        width: widget.width
        height: widget.height - headerBox.height
        sourceComponent: widget.content
    }
    Connections {
        target: widget.flickable
        property real lastY: widget.flickable ? widget.flickable.contentY : 0
        property real lastX: widget.flickable ? widget.flickable.contentX : 0
        function onContentYChanged() {
            const f = widget.flickable
            const delta = f.contentY - lastY
            lastY = f.contentY
            widget.onScroll(false, f.contentY - f.originY, 0, Math.max(0, f.contentHeight - f.height), delta)
        }
        function onContentXChanged() {
            const f = widget.flickable
            const delta = f.contentX - lastX
            lastX = f.contentX
            if (delta !== 0) widget.onScroll(true, f.contentX - f.originX, 0, Math.max(0, f.contentWidth - f.width), delta)
        }
    }
}
