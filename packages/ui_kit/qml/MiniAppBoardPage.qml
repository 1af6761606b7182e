import QtQuick
import Tarvo.UiKit
// A kit page over the columns of a board: the header components pinned above (a page header
// handed up to a tab host), then the columns side by side, one page each, swiped sideways. Column
// i is built by `columnBuilder`, created with `columnIndex` and `bottomPadding` (the body's bottom
// space), padded 7 on top (half the gap of 14), 32 at the board's outer sides and 10 between
// columns, nothing below. `viewportFraction` is the share of the width one column takes; the first
// column starts at the left edge and the last ends at the right edge.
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
    readonly property real bodyBottom: (host ? 200 : 48) + bottomInset
    readonly property alias currentPage: columns.currentIndex
    anchors.fill: parent

    function goToPage(i) {
        if (i < 0 || i >= columnCount) return
        columns.currentIndex = i
        columns.positionViewAtIndex(i, i === columnCount - 1 ? ListView.End : ListView.Beginning)
    }
    function findHost() {
        for (let p = board.parent; p; p = p.parent) if (p.isMiniAppTabHost === true) return p
        return null
    }
    property var headerItems: []
    function relayoutHeader() {
        let y = 4
        for (let i = 0; i < headerItems.length; ++i) {
            const it = headerItems[i]
            const bleed = it.isMiniAppFullBleed === true
            if (i > 0) y += bleed ? board.gap - 4 : board.gap
            it.parent = pinned; it.x = bleed ? 0 : 16; it.width = pinned.width - (bleed ? 0 : 32); it.y = y
            y += it.height
        }
        pinned.height = headerItems.length > 0 ? y + board.gap / 2 : 0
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
        for (const it of header) it.heightChanged.connect(relayoutHeader)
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
        model: board.columnCount
        // The column whose start is nearest the view's left edge is the current one.
        onContentXChanged: if (moving) {
            const i = Math.max(0, Math.min(board.columnCount - 1, Math.round((contentX - originX) / Math.max(1, width * board.viewportFraction))))
            if (i !== currentIndex) currentIndex = i
        }
        property int reported: 0
        onCurrentIndexChanged: if (currentIndex >= 0 && currentIndex !== reported) {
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
