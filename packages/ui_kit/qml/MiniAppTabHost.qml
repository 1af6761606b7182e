import QtQuick
import Tarvo.UiKit

// Placed by a tabbed mini-app shell above a tab's page: the page hands its title header up into
// `headerSlot.header`, and the host shows it above the page.
Item {
    id: host
    readonly property bool isMiniAppTabHost: true
    property QtObject headerSlot: QtObject { property Item header: null }
    default property alias content: page.data
    readonly property Item shownHeader: headerSlot ? headerSlot.header : null
    onShownHeaderChanged: if (shownHeader) { shownHeader.parent = headerArea; shownHeader.x = 16; shownHeader.width = Qt.binding(() => headerArea.width - 32) }
    Rectangle { id: headerArea; objectName: "tabHostHeader"; width: host.width; height: host.shownHeader ? host.shownHeader.height + 8 : 0; color: Theme.backgroundMiniApp }
    Item { id: page; anchors.top: headerArea.bottom; anchors.bottom: parent.bottom; width: host.width }

    // The nearest host above `item`, or null.
    function maybeOf(item) {
        for (let p = item ? item.parent : null; p; p = p.parent) if (p.isMiniAppTabHost === true) return p
        return null
    }
}
