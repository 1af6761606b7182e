import QtQuick
import Tarvo.UiKit
import Tarvo.Desktop
// A context menu at an anchor rectangle: an optional `header` drawing over rows of items and
// dividers, single-letter shortcuts, and the chosen item's value as its result. `entries` is a
// list of {value, icon, label, shortcut, destructive} or {divider: true}. Escape and a click
// outside close it with nothing (its route does both).
Item {
    id: menu
    objectName: "desktopActionMenu"
    property string routeName
    property bool inDesktopDialog: false
    property var entries: []
    property rect anchorRect
    property bool alignEnd: false
    // Drawn over the rows, as wide as it needs; it chooses through `choose`.
    property Component header: null
    anchors.fill: parent
    focus: true
    // Fades in from nothing when shown.
    NumberAnimation on opacity { from: 0; to: 1; duration: 110; easing.type: Easing.OutCubic }

    function choose(value) { Router.pop(value) }

    Keys.onPressed: function(event) {
        if (event.isAutoRepeat) return
        const ch = event.text.toLowerCase()
        if (ch.length === 0) return
        for (let i = 0; i < entries.length; ++i) {
            const e = entries[i]
            if (!e.divider && e.shortcut && e.shortcut.toLowerCase() === ch) { event.accepted = true; choose(e.value); return }
        }
    }
    Component.onCompleted: forceActiveFocus()

    // Raised 8 above the page: a faint dark shadow under the card.
    SoftShadow { target: card; offsetY: 4; blur: 16; strength: 0.12 }
    Rectangle {
        id: card
        objectName: "desktopActionMenuCard"
        readonly property point at: MenuLayout.actionMenuPosition(menu.anchorRect, Qt.size(width, height),
                                                                   Qt.size(menu.width, menu.height), menu.alignEnd)
        x: at.x; y: at.y
        width: Math.max(MenuLayout.actionMenuWidth(rows.widest + 12), headerSlot.item ? headerSlot.item.implicitWidth + 12 : 0)
        height: rows.height + 12
        radius: Theme.radiusM; color: Theme.surface; border.color: Theme.divider; clip: true
        // A press on the card between its rows keeps it open.
        MouseArea { anchors.fill: parent }
        Column {
            id: rows
            y: 6; width: parent.width
            property real widest: 0
            Loader { id: headerSlot; x: 6; active: menu.header !== null; sourceComponent: menu.header }
            Repeater {
                model: menu.entries
                Item {
                    width: rows.width
                    height: modelData.divider ? 9 : 34
                    Rectangle { visible: !!modelData.divider; y: 4; width: parent.width; height: 1; color: Theme.divider }
                    Rectangle {
                        visible: !modelData.divider
                        objectName: "menuItem_" + (modelData.value || "")
                        Accessible.role: Accessible.MenuItem
                        Accessible.name: modelData.label || ""
                        x: 6; width: parent.width - 12; height: 34; radius: Theme.radiusS
                        color: hover.hovered ? Theme.surfaceNavBar : Theme.transparent
                        HoverHandler { id: hover }
                        // The icon, the label filling the row on one line, the shortcut at its end.
                        Item {
                            id: content
                            x: 10; width: parent.width - 20; height: parent.height
                            AppIcon {
                                id: itemIcon
                                anchors.verticalCenter: parent.verticalCenter
                                width: 16; height: 16; name: modelData.icon || ""
                                color: modelData.destructive ? Theme.danger : Theme.textSecondary
                            }
                            Text {
                                id: shortcutText
                                textFormat: Text.PlainText
                                visible: !!modelData.shortcut
                                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                                text: (modelData.shortcut || "").toUpperCase()
                                font: TextStyles.regular(Theme.fontSmall); color: Theme.iconMuted
                            }
                            Text {
                                id: itemLabel
                                objectName: "menuItemLabel"
                                textFormat: Text.PlainText
                                x: itemIcon.width + Theme.spacingSm
                                width: (shortcutText.visible ? shortcutText.x - 24 : parent.width) - x
                                anchors.verticalCenter: parent.verticalCenter
                                text: modelData.label || ""
                                font: TextStyles.regular(Theme.fontBody)
                                color: modelData.destructive ? Theme.danger : Theme.textPrimary
                                maximumLineCount: 1; elide: Text.ElideRight
                            }
                            Component.onCompleted: rows.widest = Math.max(rows.widest, itemIcon.width + Theme.spacingSm
                                + itemLabel.implicitWidth + (shortcutText.visible ? 24 + shortcutText.implicitWidth : 0) + 20)
                        }
                        MouseArea { anchors.fill: parent; onClicked: menu.choose(modelData.value) }
                    }
                }
            }
        }
    }
}
