import QtQuick
import Tarvo.UiKit
// A kit page over the columns of a board: the header components pinned above (a page header
// handed up to a tab host), then the columns side by side, one page each, swiped sideways. Column
// i is built by `columnBuilder`, created with `columnIndex` and `bottomPadding` (the body's bottom
// space), padded 7 on top (half the gap of 14), 32 at the board's outer sides and 10 between
// columns, nothing below. `viewportFraction` is the share of the width one column takes; the first
// column starts at the left edge and the last ends at the right edge. A hidden header takes no
// room. A new `boardKey` builds every column afresh (another board, not the same one refilled);
// `swipeEnabled` false holds the columns still (while a card is dragged over them);
// `slideToPage` animates to a column without reporting the ones passed; `pageAt` names the column
// under a point of an item.
Item {
    id: board
    objectName: "miniAppBoardPage"
    default property list<Item> headers
    readonly property real gap: 14
    property int columnCount: 0
    property Component columnBuilder: null
    property var pageChanged: null
    property real viewportFraction: 1
    property real bottomInset: 0
    property Item host: null
    property var boardKey: undefined
    property bool swipeEnabled: true
    readonly property alias headerHeight: pinned.height
    readonly property real bodyBottom: (host ? 200 : 48) + bottomInset
    readonly property alias currentPage: columns.currentIndex
    anchors.fill: parent

    function goToPage(i) {
        if (i < 0 || i >= columnCount) return
        endSlide()
        columns.driven = true
        columns.currentIndex = i
        columns.driven = false
        columns.positionViewAtIndex(i, i === columnCount - 1 ? ListView.End : ListView.Beginning)
    }
    // The view's offset that shows column i: its start at the left edge, the last one's end at
    // the right edge.
    function pageX(i) {
        const x = columns.originX + i * columns.width * board.viewportFraction
        return Math.max(columns.originX, Math.min(x, columns.originX + columns.contentWidth - columns.width))
    }
    function slideToPage(i, duration, done) {
        if (i < 0 || i >= columnCount) return
        endSlide()
        slide.duration = duration
        slide.from = columns.contentX
        slide.to = pageX(i)
        slide.page = i
        slide.done = done || null
        slide.start()
    }
    // A slide cut short still tells its caller it is over.
    function endSlide() {
        if (!slide.running) return
        slide.stop()
        const then = slide.done
        slide.done = null
        if (then) then()
    }
    function pageAt(item, x, y) {
        const p = item.mapToItem(columns, x, y)
        if (p.x < 0 || p.x > columns.width) return -1
        return columns.indexAt(p.x + columns.contentX, Math.max(0, p.y) + columns.contentY)
    }
    onBoardKeyChanged: {
        columns.model = 0
        columns.model = Qt.binding(() => board.columnCount)
    }
    function findHost() {
        for (let p = board.parent; p; p = p.parent) if (p.isMiniAppTabHost === true) return p
        return null
    }
    property var headerItems: []
    function relayoutHeader() {
        let y = 4
        let placed = 0
        for (let i = 0; i < headerItems.length; ++i) {
            const it = headerItems[i]
            // Moved in first: an item handed over from a hidden place shows here once it is in.
            it.parent = pinned
            if (!it.visible) continue
            const bleed = it.isMiniAppFullBleed === true
            if (placed++ > 0) y += bleed ? board.gap - 4 : board.gap
            it.x = bleed ? 0 : 16; it.width = pinned.width - (bleed ? 0 : 32); it.y = y
            y += it.height
        }
        pinned.height = placed > 0 ? y + board.gap / 2 : 0
    }
    Component.onCompleted: {
        board.host = findHost()
        const header = []
        for (let i = 0; i < headers.length; ++i) header.push(headers[i])
        if (host && header.length > 0 && header[0].isMiniAppPageHeader === true) {
            const handed = header.shift()
            Qt.callLater(() => { board.host.headerSlot.header = handed })
        }
        headerItems = header
        for (const it of header) { it.heightChanged.connect(relayoutHeader); it.visibleChanged.connect(relayoutHeader) }
        relayoutHeader()
    }
    onWidthChanged: relayoutHeader()

    Rectangle { id: pinned; objectName: "miniAppPinnedHeader"; width: board.width; color: Theme.backgroundMiniApp }

    ListView {
        id: columns
        objectName: "miniAppBoardColumns"
        anchors.top: pinned.bottom; anchors.bottom: parent.bottom
        width: board.width
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        interactive: board.swipeEnabled
        model: board.columnCount
        NumberAnimation {
            id: slide
            property int page: -1
            property var done: null
            target: columns; property: "contentX"; easing.type: Easing.OutCubic
            onFinished: {
                columns.driven = true
                columns.currentIndex = slide.page
                columns.driven = false
                const then = slide.done
                slide.done = null
                if (then) then()
            }
        }
        // The column whose start is nearest the view's left edge is the current one.
        onContentXChanged: if (moving) {
            const i = Math.max(0, Math.min(board.columnCount - 1, Math.round((contentX - originX) / Math.max(1, width * board.viewportFraction))))
            if (i !== currentIndex) currentIndex = i
        }
        property int reported: 0
        // True while goToPage or a slide sets the column; a swipe sets it while moving. Any other
        // change is a new set of columns starting at its first one, which is not the member's
        // choice and is not reported.
        property bool driven: false
        onCurrentIndexChanged: {
            if (currentIndex < 0) return
            if (!driven && !moving) { reported = currentIndex; return }
            if (currentIndex === reported) return
            reported = currentIndex
            if (board.pageChanged) board.pageChanged(currentIndex)
        }
        delegate: Item {
            id: column
            required property int index
            objectName: "miniAppBoardColumn_" + index
            width: columns.width * board.viewportFraction; height: columns.height
            readonly property real leftPad: index === 0 ? 32 : 10
            readonly property real rightPad: index === board.columnCount - 1 ? 32 : 10
            Item {
                id: content
                objectName: "miniAppBoardColumnContent_" + column.index
                x: column.leftPad; y: board.gap / 2
                width: column.width - column.leftPad - column.rightPad
                height: column.height - y
            }
            Component.onCompleted: {
                if (board.columnBuilder) {
                    const built = board.columnBuilder.createObject(content, { columnIndex: column.index, bottomPadding: board.bodyBottom })
                    if (built) { built.width = Qt.binding(() => content.width); built.height = Qt.binding(() => content.height) }
                }
            }
        }
    }
}
