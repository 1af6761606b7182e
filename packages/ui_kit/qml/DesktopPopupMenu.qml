import QtQuick
import Tarvo.UiKit
// A drop-down menu hung under an anchor control: its top-right corner 8 below the anchor's
// bottom-right corner (or its bottom-right corner 8 above the anchor when it fits only there). `items` is a list of {leading (icon name), label, onTap, children}; an item
// with children opens a sub-menu beside its row on hover (one level). The anchor component gets
// `menuOpen` and `toggle` set on it. A pick, Escape, a click outside the anchor and the cards, or
// the anchor's toggle close it.
Item {
    id: menu
    objectName: "desktopPopupMenu"
    property var items: []
    property Component anchor
    property real cardWidth: 240
    readonly property bool open: layer.visible
    property int openSubmenu: -1
    implicitWidth: anchorLoader.implicitWidth
    implicitHeight: anchorLoader.implicitHeight
    width: implicitWidth; height: implicitHeight

    function toggle() { if (open) close(); else show() }
    function show() {
        if (open) return
        const root = menu.Window.contentItem
        if (!root) return
        layer.parent = root
        placeCard()
        layer.visible = true
        Qt.callLater(() => { if (layer.visible) layer.forceActiveFocus() })
    }
    function close() {
        if (!open) return
        openSubmenu = -1
        layer.visible = false
    }
    function pick(item) {
        close()
        if (item && item.onTap) item.onTap()
    }
    // The hover rule: an item with children becomes the open sub-menu, any other closes it.
    function hover(index) {
        const item = items[index]
        const target = item && item.children && item.children.length > 0 ? index : -1
        if (target !== openSubmenu) openSubmenu = target
    }
    // Below the anchor; above it when the window's bottom would cut the card (a call's control
    // bar sits at the bottom); never past the window's left or right edge.
    function placeCard() {
        const p = anchorLoader.mapToItem(layer.parent, anchorLoader.width, anchorLoader.height)
        card.x = Math.max(0, Math.min(p.x - card.width, layer.width - card.width))
        const below = p.y + 8
        const above = p.y - anchorLoader.height - 8 - card.height
        card.y = below + card.height > layer.height && above >= 0 ? above : below
    }
    function anchorContains(x, y) {
        const p = anchorLoader.mapFromItem(layer, x, y)
        return p.x >= 0 && p.y >= 0 && p.x < anchorLoader.width && p.y < anchorLoader.height
    }

    Loader {
        id: anchorLoader
        sourceComponent: menu.anchor
        onLoaded: {
            if ("menuOpen" in item) item.menuOpen = Qt.binding(() => menu.open)
            if ("toggle" in item) item.toggle = menu.toggle
        }
    }

    FocusScope {
        id: layer
        objectName: "desktopPopupMenuLayer"
        visible: false
        z: 1000
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0
        Keys.onPressed: function(event) {
            if (event.key === Qt.Key_Escape && event.modifiers === Qt.NoModifier) { event.accepted = true; menu.close() }
        }
        // A press outside the menu's group closes it and still reaches what lies beneath; a press
        // on the anchor is left to the anchor's own toggle.
        MouseArea {
            anchors.fill: parent
            onPressed: function(mouse) {
                if (!menu.anchorContains(mouse.x, mouse.y)) menu.close()
                mouse.accepted = false
            }
        }
        Rectangle {
            id: card
            objectName: "desktopPopupMenuCard"
            width: menu.cardWidth
            height: rows.height + 12
            radius: Theme.radiusM; color: Theme.surface; border.color: Theme.border
            // Two soft shadows: a broad one below the card and a close one.
            SoftShadow { z: -1; target: parent; offsetY: 16; blur: 36; strength: 0.16 }
            SoftShadow { z: -1; target: parent; offsetY: 2; blur: 6; strength: 0.06 }
            MouseArea { anchors.fill: parent; hoverEnabled: false }
            Column {
                id: rows
                x: 6; y: 6; width: parent.width - 12
                Repeater {
                    model: menu.items
                    DesktopPopupMenuRow {
                        id: row
                        width: rows.width
                        item: modelData
                        highlighted: menu.openSubmenu === index
                        onTapped: {
                            if (row.hasChildren) menu.openSubmenu = menu.openSubmenu === index ? -1 : index
                            else menu.pick(modelData)
                        }
                        onHovered: menu.hover(index)
                    }
                }
            }
        }
        Rectangle {
            id: subCard
            objectName: "desktopPopupSubmenuCard"
            readonly property Item row: menu.openSubmenu >= 0 ? rows.children[menu.openSubmenu] : null
            readonly property var subItems: row && row.item ? row.item.children : []
            // Which side: recomputed whenever the open row changes or the card moves.
            readonly property point at: {
                if (!row) return Qt.point(0, 0)
                const moved = card.x + card.y   // re-placed when the card moves
                const r = row.mapToItem(layer, 0, 0)
                return MenuLayout.subMenuPosition(Qt.rect(r.x, r.y, row.width, row.height), layer.width + 0 * moved, menu.cardWidth)
            }
            readonly property bool onRight: row ? at.x >= row.mapToItem(layer, row.width, 0).x : true
            visible: row !== null
            x: at.x; y: at.y
            width: menu.cardWidth
            height: subRows.height + 12
            radius: Theme.radiusM; color: Theme.surface; border.color: Theme.border
            // Two soft shadows: a broad one below the card and a close one.
            SoftShadow { z: -1; target: parent; offsetY: 16; blur: 36; strength: 0.16 }
            SoftShadow { z: -1; target: parent; offsetY: 2; blur: 6; strength: 0.06 }
            MouseArea { anchors.fill: parent }
            Column {
                id: subRows
                x: 6; y: 6; width: parent.width - 12
                Repeater {
                    model: subCard.subItems
                    DesktopPopupMenuRow {
                        width: subRows.width
                        item: ({ leading: modelData.leading, label: modelData.label, children: [] })
                        onTapped: menu.pick(modelData)
                    }
                }
            }
        }
    }
}
