import QtQuick
import Tarvo.UiKit
// A kit page over horizontally paged lists: the header components (a page header handed up to a
// tab host) pinned above, then one vertical list per page, swiped sideways. Page i is built by
// `pageBuilder` (created with `pageIndex`; its child items are the page's list, spaced like a kit
// page) inside a scroll view whose offset is kept under `storagePrefix` + "_" + i while the page
// is off screen. `refreshWrapper`, when given, is created with `pageIndex` and `scrollView` and
// must show that scroll view (a pull-to-refresh frame). `currentPage` and `goToPage` drive it;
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
    // Scroll offsets of the pages that are not built, by storage key.
    property var storedOffsets: ({})
    anchors.fill: parent

    function goToPage(i) {
        if (i < 0 || i >= pageCount) return
        pages.currentIndex = i
        pages.positionViewAtIndex(i, ListView.Beginning)
    }
    function findHost() {
        for (let p = page.parent; p; p = p.parent) if (p.isMiniAppTabHost === true) return p
        return null
    }
    // One under another with the gap between (4 less above a full-bleed child), padded 16 at the
    // sides unless full-bleed; gives the bottom of the last one.
    function spaced(list, box, top) {
        let y = top
        for (let i = 0; i < list.length; ++i) {
            const it = list[i]
            const bleed = it.isMiniAppFullBleed === true
            if (i > 0) y += bleed ? page.gap - 4 : page.gap
            it.parent = box
            it.x = bleed ? 0 : 16
            it.width = box.width - (bleed ? 0 : 32)
            it.y = y
            y += it.height
        }
        return y
    }
    property var headerItems: []
    function relayoutHeader() {
        const end = spaced(headerItems, pinned, 4)
        pinned.height = headerItems.length > 0 ? end + page.gap / 2 : 0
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
        for (const it of header) it.heightChanged.connect(relayoutHeader)
        relayoutHeader()
    }
    onWidthChanged: relayoutHeader()

    Rectangle { id: pinned; objectName: "miniAppPinnedHeader"; width: page.width; color: Theme.backgroundMiniApp }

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
        property int reported: 0
        onCurrentIndexChanged: if (currentIndex >= 0 && currentIndex !== reported) {
            reported = currentIndex
            if (page.pageChanged) page.pageChanged(currentIndex)
        }
        delegate: Item {
            id: slot
            required property int index
            width: pages.width; height: pages.height
            Flickable {
                id: scroll
                objectName: "miniAppPageScroll_" + slot.index
                readonly property string storageKey: page.storagePrefix + "_" + slot.index
                width: slot.width; height: slot.height
                contentHeight: Math.max(body.height, height + 1)   // always scrollable
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                Item { id: body; objectName: "miniAppPageBody_" + slot.index; width: scroll.width }
            }
            property Item built: null
            // The built list stays in its own item; its children are placed there, a repeater
            // (no area of its own) skipped.
            function relayout() {
                const list = []
                if (built) for (let i = 0; i < built.children.length; ++i)
                    if (!("delegate" in built.children[i])) list.push(built.children[i])
                body.height = spaced(list, built, page.gap / 2) + page.bodyBottom
                // A kept offset comes back once the list is tall enough to hold it.
                if (pendingOffset >= 0 && scroll.contentHeight - scroll.height >= pendingOffset) {
                    scroll.contentY = pendingOffset
                    pendingOffset = -1
                }
            }
            property real pendingOffset: -1
            Component.onCompleted: {
                if (page.pageBuilder) built = page.pageBuilder.createObject(body, { pageIndex: slot.index })
                if (built) {
                    built.width = Qt.binding(() => body.width)
                    built.widthChanged.connect(relayout)
                    for (let i = 0; i < built.children.length; ++i) built.children[i].heightChanged.connect(relayout)
                    built.childrenChanged.connect(childrenMoved)
                }
                const saved = page.storedOffsets[scroll.storageKey]
                if (saved !== undefined) pendingOffset = saved
                relayout()
                if (page.refreshWrapper)
                    page.refreshWrapper.createObject(slot, { pageIndex: slot.index, scrollView: scroll })
            }
            function childrenMoved() {
                for (let i = 0; i < built.children.length; ++i) {
                    built.children[i].heightChanged.disconnect(relayout)
                    built.children[i].heightChanged.connect(relayout)
                }
                relayout()
            }
            Component.onDestruction: {
                if (built) {
                    built.widthChanged.disconnect(relayout)
                    built.childrenChanged.disconnect(childrenMoved)
                    for (let i = 0; i < built.children.length; ++i) built.children[i].heightChanged.disconnect(relayout)
                }
                page.storedOffsets[scroll.storageKey] = scroll.contentY
            }
        }
    }
}
