import QtQuick
import QtQuick.Controls
import QtQml.Models
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
import Tarvo.ChatKit
// A conversation's pictures over the whole window, one per page: swipe or the arrow keys between
// them, "3 / 12" on top, double tap, pinch or the wheel to zoom, drag a zoomed picture around,
// drag down (or up) to close, copy the shown picture with the button, the context menu or Ctrl+C.
// The picture flies out of the thumbnail that carries its hero tag, and back into it on closing.
// The opener may add pictures while it is open and is told when the member nears the end.
Rectangle {
    id: page
    objectName: "fullscreenChatImagePage"
    property var images: []            // [{id: hero tag, url}]
    property int initialIndex: 0
    property QtObject onNearEnd: null  // call() asks the opener for more
    property QtObject feed: null       // images: what the opener has loaded by now
    property string routeName
    property int index: initialIndex
    property real dragOffset: 0
    property bool barsVisible: true
    property bool zoomed: false
    property bool copying: false
    property int copyToken: 0
    property real appear: 0
    property bool closing: false
    // Where the shown picture's thumbnail lies (in the pages' coordinates) while it flies; empty
    // when no thumbnail carries its tag, and the page then fades and grows instead.
    property rect heroFrom: Qt.rect(0, 0, 0, 0)
    readonly property bool flies: heroFrom.width > 0 && heroFrom.height > 0
    readonly property int count: images.length
    readonly property real dragFade: Math.max(0, Math.min(1, 1 - Math.abs(dragOffset) / 200))
    color: Qt.rgba(Theme.cameraBackdrop.r, Theme.cameraBackdrop.g, Theme.cameraBackdrop.b, appear * 0.9 * dragFade)
    focus: true

    signal closed()
    function close() {
        if (closing) return
        closing = true
        closed()
        const shown = pager.itemAtIndex(index)
        if (shown) shown.resetZoom()
        glide.stop()
        enter.stop()
        heroFrom = index < count ? ChatKit.heroRect(images[index].id || "", pager) : Qt.rect(0, 0, 0, 0)
        if (flies) leave.start()
        else Router.pop()
    }
    function checkNearEnd() {
        if (onNearEnd !== null && index >= count - 3) onNearEnd.call()
    }
    function turn(delta) {
        const target = index + delta
        if (target >= 0 && target < count) pager.currentIndex = target
    }
    function pageChanged(i) {
        const leaving = pager.itemAtIndex(index)
        if (leaving) leaving.resetZoom()
        index = i
        zoomed = false
        checkNearEnd()
    }
    function copy() {
        if (!ChatKit.canCopyImage || copying || count === 0) return
        copying = true
        copyToken += 1
        ChatKit.copyImage(images[index].url, copyToken)
    }
    function endDrag(velocity) {
        if (Math.abs(dragOffset) > 100 || Math.abs(velocity) > 600) { close(); return }
        glide.from = dragOffset
        glide.restart()
    }

    // The pages, kept in step with `images` without a reset, so the shown page stays when the
    // opener adds pictures.
    ListModel { id: pages }
    function syncPages() {
        for (let i = 0; i < images.length; ++i) {
            const entry = { hero: images[i].id || "", url: images[i].url || "" }
            if (i < pages.count) {
                if (pages.get(i).url !== entry.url || pages.get(i).hero !== entry.hero) pages.set(i, entry)
            } else {
                pages.append(entry)
            }
        }
        if (pages.count > images.length) pages.remove(images.length, pages.count - images.length)
    }
    onImagesChanged: syncPages()
    Component.onCompleted: {
        syncPages()
        pager.currentIndex = initialIndex
        if (initialIndex < count) heroFrom = ChatKit.heroRect(images[initialIndex].id || "", page)
        enter.start()
        forceActiveFocus()
        checkNearEnd()
    }
    NumberAnimation { id: enter; target: page; property: "appear"; from: 0; to: 1; duration: 250; easing.type: Easing.OutCubic }
    NumberAnimation {
        id: leave; target: page; property: "appear"; to: 0; duration: 250; easing.type: Easing.OutCubic
        onFinished: Router.pop()
    }
    NumberAnimation { id: glide; target: page; property: "dragOffset"; to: 0; duration: 250; easing.type: Easing.OutCubic }
    Connections {
        target: page.feed
        function onImagesChanged() { page.images = page.feed.images }
    }
    Connections {
        target: ChatKit
        function onCopyFinished(token, ok) {
            if (token !== page.copyToken) return
            page.copying = false
            Router.snackBar(I18n.t(ok ? "image_copied" : "copy_failed"), !ok, false, "")
        }
    }
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Escape) { page.close(); event.accepted = true }
        else if (event.key === Qt.Key_Left) { page.turn(-1); event.accepted = true }
        else if (event.key === Qt.Key_Right) { page.turn(1); event.accepted = true }
        else if (event.key === Qt.Key_C && (event.modifiers & (Qt.ControlModifier | Qt.MetaModifier))) { page.copy(); event.accepted = true }
    }

    ListView {
        id: pager
        objectName: "galleryPager"
        anchors.fill: parent
        anchors.topMargin: page.dragOffset
        anchors.bottomMargin: -page.dragOffset
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        highlightMoveDuration: 250
        interactive: !page.zoomed
        boundsBehavior: Flickable.StopAtBounds
        model: pages
        scale: page.flies ? 1 : 0.9 + 0.1 * page.appear
        opacity: page.flies ? 1 : page.appear
        onCurrentIndexChanged: if (currentIndex !== page.index && currentIndex >= 0) page.pageChanged(currentIndex)
        delegate: Item {
            id: slide
            required property string hero
            required property string url
            required property int index
            objectName: "galleryPage_" + index
            width: pager.width
            height: pager.height
            property real zoom: 1
            property point zoomOrigin: Qt.point(width / 2, height / 2)
            // The zoomed picture's shift; it never uncovers the page behind the picture's box.
            property real panX: 0
            property real panY: 0
            readonly property bool isShown: index === page.index
            readonly property bool flying: isShown && page.flies && page.appear < 1
            function resetZoom() { zoom = 1 }
            function zoomAt(point, factor) {
                zoomOrigin = point
                zoom = Math.max(1, Math.min(5, factor))
            }
            function panBy(dx, dy) {
                const spare = zoom - 1
                panX = Math.max(-(width - zoomOrigin.x) * spare, Math.min(zoomOrigin.x * spare, panX + dx))
                panY = Math.max(-(height - zoomOrigin.y) * spare, Math.min(zoomOrigin.y * spare, panY + dy))
            }
            onZoomChanged: {
                if (isShown) page.zoomed = zoom > 1.01
                panBy(0, 0)
            }
            ChatPicture {
                objectName: "galleryImage"
                // Flying, the box moves from the thumbnail's place and size to the whole page.
                x: slide.flying ? page.heroFrom.x * (1 - page.appear) : 0
                y: slide.flying ? page.heroFrom.y * (1 - page.appear) : 0
                width: slide.flying ? page.heroFrom.width + (slide.width - page.heroFrom.width) * page.appear : slide.width
                height: slide.flying ? page.heroFrom.height + (slide.height - page.heroFrom.height) * page.appear : slide.height
                color: Theme.transparent
                fillMode: Image.PreserveAspectFit
                source: slide.url
                // Zoomed up to five times: the whole picture, not the size of the flying box.
                decodeSize: Qt.size(0, 0)
                transform: [
                    Scale { origin.x: slide.zoomOrigin.x; origin.y: slide.zoomOrigin.y; xScale: slide.zoom; yScale: slide.zoom },
                    Translate { x: slide.panX; y: slide.panY }
                ]
            }
            PinchHandler { target: null; onActiveScaleChanged: slide.zoom = Math.max(1, Math.min(5, activeScale)) }
            WheelHandler {
                acceptedModifiers: Qt.ControlModifier
                onWheel: (event) => slide.zoomAt(point.position, slide.zoom * Math.pow(1.2, event.angleDelta.y / 120))
            }
            DragHandler {
                id: panning
                objectName: "galleryPan"
                target: null
                enabled: slide.isShown && slide.zoom > 1.01
                property point last: Qt.point(0, 0)
                onActiveChanged: last = Qt.point(0, 0)
                onTranslationChanged: {
                    slide.panBy(translation.x - last.x, translation.y - last.y)
                    last = Qt.point(translation.x, translation.y)
                }
            }
            TapHandler {
                onDoubleTapped: (eventPoint) => {
                    if (slide.zoom > 1.01) { slide.zoom = 1; return }
                    slide.zoomAt(eventPoint.position, 2.5)
                }
                onSingleTapped: page.barsVisible = !page.barsVisible
                onLongPressed: page.showOptions(point.scenePosition)
            }
            TapHandler {
                acceptedButtons: Qt.RightButton
                onTapped: (eventPoint) => page.showOptions(eventPoint.scenePosition)
            }
        }
    }
    DragHandler {
        id: dragToClose
        target: null
        enabled: !page.zoomed
        xAxis.enabled: false
        property real last: 0
        onActiveChanged: {
            if (active) { last = 0; glide.stop() }
            else page.endDrag(centroid.velocity.y)
        }
        onTranslationChanged: { page.dragOffset += translation.y - last; last = translation.y }
    }
    function showOptions(point) {
        if (!ChatKit.canCopyImage) return
        menu.popup(point.x, point.y)
    }
    Menu {
        id: menu
        objectName: "galleryMenu"
        MenuItem { objectName: "galleryMenuCopy"; text: I18n.t("copy_image") + "    C" + I18n.refresh; onTriggered: page.copy() }
    }
    Item {
        objectName: "galleryBar"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 64
        opacity: page.barsVisible ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 200 } }
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.rgba(Theme.cameraBackdrop.r, Theme.cameraBackdrop.g, Theme.cameraBackdrop.b, 0.54) }
                GradientStop { position: 1; color: Theme.transparent }
            }
        }
        Row {
            x: 12; y: 12; width: parent.width - 24; height: 36
            BarButton { objectName: "galleryClose"; strokes: "M6 6l12 12M18 6L6 18"; action: () => page.close() }
            Text {
                textFormat: Text.PlainText
                objectName: "galleryCounter"
                width: parent.width - 36 - 36
                visible: page.count > 1
                horizontalAlignment: Text.AlignHCenter
                anchors.verticalCenter: parent.verticalCenter
                text: (page.index + 1) + " / " + page.count
                color: Theme.textOnAccent; font.pixelSize: 16
            }
            Item { visible: page.count <= 1; width: parent.width - 36 - 36; height: 1 }
            BarButton {
                objectName: "galleryCopy"
                visible: ChatKit.canCopyImage
                // Two overlapping rounded sheets; the ring stands in while a copy runs.
                strokes: page.copying ? "" : "M9 9h9a2 2 0 0 1 2 2v7a2 2 0 0 1-2 2H11a2 2 0 0 1-2-2z M15 9V6a2 2 0 0 0-2-2H6a2 2 0 0 0-2 2v7a2 2 0 0 0 2 2h3"
                tip: I18n.t("copy_image") + I18n.refresh
                action: () => page.copy()
                LoadingIndicatorWidget { objectName: "galleryCopying"; visible: page.copying; anchors.centerIn: parent; radius: 10; color: Theme.textOnAccent }
            }
            Item { visible: !ChatKit.canCopyImage && page.count > 1; width: 36; height: 36 }
        }
    }
    component BarButton: Rectangle {
        id: bar
        property string strokes
        property string tip
        property var action: null
        width: 36; height: 36; radius: 18
        color: Qt.rgba(Theme.cameraBackdrop.r, Theme.cameraBackdrop.g, Theme.cameraBackdrop.b, 0.4)
        LineIcon { visible: bar.strokes.length > 0; anchors.centerIn: parent; width: 20; height: 20; strokes: bar.strokes; color: Theme.textOnAccent }
        TapHandler { onTapped: if (bar.action) bar.action() }
        ToolTip.visible: tip.length > 0 && hover.hovered
        ToolTip.text: tip
        HoverHandler { id: hover }
    }
}
