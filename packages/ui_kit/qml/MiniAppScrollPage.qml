import QtQuick
import Tarvo.UiKit
// A kit page: the first `pinnedCount` children form a header pinned at the top (or handed up to a
// tab host when it is a page header), the others a body that scrolls beneath it.
Item {
    id: page
    default property list<Item> items
    property real gap: 16
    property int pinnedCount: 1
    property real bottomInset: 0
    property Item host: null
    readonly property real bodyBottom: (host ? 200 : 48) + bottomInset
    anchors.fill: parent

    function findHost() {
        for (let p = page.parent; p; p = p.parent) if (p.isMiniAppTabHost === true) return p
        return null
    }
    // Lays `list` out in `box` one under another with the gap between (4 less above a full-bleed
    // child), padded 16 at the sides unless full-bleed; gives the height used.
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
    property var bodyItems: []
    function relayout() {
        const headerEnd = spaced(headerItems, pinned, 4)
        pinned.height = headerItems.length > 0 ? headerEnd + page.gap / 2 : 0
        body.height = spaced(bodyItems, body, page.gap / 2) + page.bodyBottom
    }
    Component.onCompleted: {
        page.host = findHost()
        let header = []
        for (let i = 0; i < Math.min(pinnedCount, items.length); ++i) header.push(items[i])
        const rest = []
        for (let i = pinnedCount; i < items.length; ++i) rest.push(items[i])
        if (host && header.length > 0 && header[0].isMiniAppPageHeader === true) {
            const handed = header.shift()
            Qt.callLater(() => { page.host.headerSlot.header = handed })
        }
        headerItems = header
        bodyItems = rest
        for (const it of header.concat(rest)) it.heightChanged.connect(relayout)
        relayout()
    }
    onWidthChanged: relayout()

    Flickable {
        id: flick; objectName: "miniAppScrollBody"
        anchors.fill: parent
        contentHeight: Math.max(pinned.height + body.height, height + 1)
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        Item { id: body; objectName: "miniAppBody"; y: pinned.height; width: flick.width }
    }
    Rectangle { id: pinned; objectName: "miniAppPinnedHeader"; width: page.width; color: Theme.backgroundMiniApp }
}
