import QtQuick
import Tarvo.UiKit
// A kit page over horizontally paged lists: the header components (a page header handed up to a
// tab host) pinned above, then one vertical list per page, swiped sideways. Page i is built by
// `pageBuilder`, created with `pageIndex`. What it builds is either the page's scroll view itself
// (a ListView or another Flickable, which then lays out its own rows: long lists recycle their
// rows this way) or an item whose child items are the page's list, spaced like a kit page inside
// a scroll view of the page's own. The scroll view's offset is kept under `storagePrefix` + "_" + i
// in the route's page storage, so a page comes back where it was left after another page was
// shown, after the whole page was rebuilt, or after a switch to another prefix and back.
// A new `storagePrefix` builds the pages afresh (another set of lists, not the same one refilled).
// `refreshWrapper`, when given, is created with `pageIndex` and `scrollView` and must show that
// scroll view (a pull-to-refresh frame). `currentPage`, `goToPage` and `slideToPage` drive it;
// `pageChanged` (function of the index) hears every change of page.
Item {
    id: page
    objectName: "miniAppPagedPage"
    default property list<Item> headers
    property real gap: 16
    property int pageCount: 0
    property Component pageBuilder: null
    property var pageChanged: null
    property Component refreshWrapper: null
    property string storagePrefix: "page"
    property real bottomInset: 0
    property Item host: null
    readonly property real bodyBottom: (host ? 200 : 48) + bottomInset
    readonly property alias currentPage: pages.currentIndex
    readonly property alias headerHeight: pinned.height
    anchors.fill: parent


    function goToPage(i) {
        if (i < 0 || i >= pageCount) return
        pages.currentIndex = i
        pages.positionViewAtIndex(i, ListView.Beginning)
    }
    // Animates to page i (ease-out), then makes it the current one and calls `done`; the pages
    // passed on the way are reported like a swipe's.
    function slideToPage(i, duration, done) {
        if (i < 0 || i >= pageCount) return
        slide.stop()
        slide.page = i
        slide.done = done || null
        slide.duration = duration
        slide.from = pages.contentX
        slide.to = pages.originX + i * pages.width
        slide.start()
    }
    onStoragePrefixChanged: {
        const at = pages.currentIndex
        pages.model = 0
        pages.model = Qt.binding(() => page.pageCount)
        if (at < 0 || at >= pageCount) return
        pages.reported = at
        pages.currentIndex = at
        pages.positionViewAtIndex(at, ListView.Beginning)
    }
    function findHost() {
        for (let p = page.parent; p; p = p.parent) if (p.isMiniAppTabHost === true) return p
        return null
    }
    // One under another with the gap between (4 less above a full-bleed child), padded 16 at the
    // sides unless full-bleed; a hidden one takes no room. Gives the bottom of the last one.
    function spaced(list, box, top) {
        let y = top
        let placed = 0
        for (let i = 0; i < list.length; ++i) {
            const it = list[i]
            it.parent = box
            if (!it.visible) continue
            const bleed = it.isMiniAppFullBleed === true
            if (placed++ > 0) y += bleed ? page.gap - 4 : page.gap
            it.x = bleed ? 0 : 16
            it.width = box.width - (bleed ? 0 : 32)
            it.y = y
            y += it.height
        }
        return placed > 0 ? y : top
    }
    property var headerItems: []
    function relayoutHeader() {
        const end = spaced(headerItems, pinned, 4)
        pinned.height = end > 4 ? end + page.gap / 2 : 0
    }
    Component.onCompleted: {
        page.host = findHost()
        const header = []
        for (let i = 0; i < headers.length; ++i) header.push(headers[i])
        if (host && header.length > 0 && header[0].isMiniAppPageHeader === true) {
            const handed = header.shift()
            Qt.callLater(() => { page.host.headerSlot.header = handed })
        }
        headerItems = header
        for (const it of header) { it.heightChanged.connect(relayoutHeader); it.visibleChanged.connect(relayoutHeader) }
        relayoutHeader()
    }
    // The header items go with the page and stop telling it their sizes.
    Component.onDestruction: {
        for (const it of headerItems) { it.heightChanged.disconnect(relayoutHeader); it.visibleChanged.disconnect(relayoutHeader) }
    }
    onWidthChanged: relayoutHeader()

    Rectangle { id: pinned; objectName: "miniAppPinnedHeader"; width: page.width; color: Theme.backgroundMiniApp }

    // The scroll view of a page whose builder gives plain items.
    Component {
        id: spacedScroll
        Flickable {
            id: scroll
            property int pageIndex
            objectName: "miniAppPageScroll_" + pageIndex
            contentHeight: Math.max(body.height, height + 1)   // always scrollable
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            readonly property Item body: body
            Item { id: body; objectName: "miniAppPageBody_" + scroll.pageIndex; width: scroll.width }
        }
    }

    ListView {
        id: pages
        objectName: "miniAppPages"
        anchors.top: pinned.bottom; anchors.bottom: parent.bottom
        width: page.width
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        boundsBehavior: Flickable.StopAtBounds
        cacheBuffer: 0
        clip: true
        model: page.pageCount
        NumberAnimation {
            id: slide
            property int page: 0
            property var done: null
            target: pages; property: "contentX"; easing.type: Easing.OutCubic
            onFinished: {
                pages.currentIndex = slide.page
                const then = slide.done
                slide.done = null
                if (then) then()
            }
        }
        property int reported: 0
        onCurrentIndexChanged: if (currentIndex >= 0 && currentIndex !== reported) {
            reported = currentIndex
            if (page.pageChanged) page.pageChanged(currentIndex)
        }
        delegate: Item {
            id: slot
            required property int index
            width: pages.width; height: pages.height
            // Fixed when the page is built: a new prefix builds new pages, and this one keeps its
            // offset under the key it was shown with.
            property string storageKey: ""
            property Item built: null
            property Flickable view: null
            readonly property bool ownsRows: view !== null && view !== built
            // The built list stays in its own item; its children are placed there, a repeater
            // (no area of its own) skipped.
            function relayout() {
                if (!ownsRows) return
                const list = []
                for (let i = 0; i < built.children.length; ++i)
                    if (!("delegate" in built.children[i])) list.push(built.children[i])
                view.body.height = spaced(list, built, page.gap / 2) + page.bodyBottom
                kept.restore()
            }
            // The offset kept under the key the page was shown with comes back once the list is tall
            // enough to hold it.
            KeptScrollOffset { id: kept; view: slot.view; storageKey: slot.storageKey }
            Component.onCompleted: {
                storageKey = page.storagePrefix + "_" + index
                if (page.pageBuilder) built = page.pageBuilder.createObject(slot, { pageIndex: slot.index })
                // A Flickable (a ListView among them) is its own scroll view.
                if (built && built.contentItem !== undefined && built.flickableDirection !== undefined) {
                    view = built
                    view.width = Qt.binding(() => slot.width)
                    view.height = Qt.binding(() => slot.height)
                } else {
                    view = spacedScroll.createObject(slot, { pageIndex: slot.index, width: slot.width, height: slot.height })
                    view.width = Qt.binding(() => slot.width)
                    view.height = Qt.binding(() => slot.height)
                    if (built) {
                        built.parent = view.body
                        built.width = Qt.binding(() => view.body.width)
                        built.widthChanged.connect(relayout)
                        watch(true)
                        built.childrenChanged.connect(childrenMoved)
                    }
                }
                relayout()
                kept.start()
                if (page.refreshWrapper)
                    page.refreshWrapper.createObject(slot, { pageIndex: slot.index, scrollView: view })
            }
            function watch(on) {
                for (let i = 0; i < built.children.length; ++i) {
                    const it = built.children[i]
                    it.heightChanged.disconnect(relayout)
                    it.visibleChanged.disconnect(relayout)
                    if (!on) continue
                    it.heightChanged.connect(relayout)
                    it.visibleChanged.connect(relayout)
                }
            }
            function childrenMoved() { watch(true); relayout() }
            Component.onDestruction: {
                if (ownsRows && built) {
                    built.widthChanged.disconnect(relayout)
                    built.childrenChanged.disconnect(childrenMoved)
                    watch(false)
                }
            }
        }
    }
}
