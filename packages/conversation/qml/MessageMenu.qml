import QtQuick
import Tarvo.UiKit
import Tarvo.Desktop
// The message menu at a point: on a phone layout a row of quick reactions first (a reaction comes
// back as "react:" + emoji), then the entries the controller built ({value, icon, label, shortcut,
// destructive} or {divider: true}). The chosen value closes it; Escape or a click outside closes
// it with nothing.
Item {
    id: menu
    objectName: "messageMenu"
    property string routeName
    property bool inDesktopDialog: false
    property var entries: []
    property rect anchorRect
    property bool alignEnd: false
    readonly property var reactionRow: entries.length > 0 && entries[0].reactions !== undefined ? entries[0] : null
    readonly property var rows: reactionRow ? entries.slice(1) : entries
    anchors.fill: parent
    focus: true

    function choose(value) { Router.pop(value) }

    Keys.onPressed: function(event) {
        if (event.key === Qt.Key_Escape) { event.accepted = true; Router.pop(); return }
        if (event.isAutoRepeat) return
        const ch = event.text.toLowerCase()
        if (ch.length === 0) return
        for (let i = 0; i < rows.length; ++i) {
            const e = rows[i]
            if (!e.divider && e.shortcut && e.shortcut.toLowerCase() === ch) { event.accepted = true; choose(e.value); return }
        }
    }
    Component.onCompleted: forceActiveFocus()
    MouseArea { anchors.fill: parent; onClicked: Router.pop() }

    Rectangle {
        id: card
        objectName: "messageMenuCard"
        readonly property point at: MenuLayout.actionMenuPosition(menu.anchorRect, Qt.size(width, height),
                                                                   Qt.size(menu.width, menu.height), menu.alignEnd)
        x: at.x; y: at.y
        width: Math.max(MenuLayout.actionMenuWidth(column.widest + 12), reactions.implicitWidth + 12)
        height: column.height + 12
        radius: Theme.radiusM; color: Theme.surface; border.color: Theme.divider; clip: true
        MouseArea { anchors.fill: parent }
        Column {
            id: column
            y: 6; width: parent.width
            property real widest: 0
            Row {
                id: reactions
                objectName: "messageMenuReactions"
                visible: menu.reactionRow !== null
                x: 6; height: visible ? 40 : 0
                spacing: 2
                Repeater {
                    model: menu.reactionRow ? menu.reactionRow.reactions : []
                    Rectangle {
                        objectName: "react_" + modelData
                        Accessible.role: Accessible.Button
                        Accessible.name: modelData
                        width: 38; height: 38; radius: 19
                        color: menu.reactionRow.mine.indexOf(modelData) >= 0 ? Theme.surfaceChip
                             : hoverReaction.hovered ? Theme.surfaceMuted : Theme.transparent
                        HoverHandler { id: hoverReaction }
                        Text { textFormat: Text.PlainText; anchors.centerIn: parent; text: modelData; font: TextStyles.regular(Theme.fontHeading) }
                        MouseArea { anchors.fill: parent; onClicked: menu.choose("react:" + modelData) }
                    }
                }
            }
            Repeater {
                model: menu.rows
                Item {
                    width: column.width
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
                        Row {
                            id: content
                            x: 10; anchors.verticalCenter: parent.verticalCenter; spacing: Theme.spacingSm
                            AppIcon { width: 16; height: 16; name: modelData.icon || ""; color: modelData.destructive ? Theme.danger : Theme.textSecondary }
                            Text { textFormat: Text.PlainText; text: modelData.label || ""; font: TextStyles.regular(Theme.fontBody); color: modelData.destructive ? Theme.danger : Theme.textPrimary }
                            Item { width: modelData.shortcut ? 24 : 0; height: 1 }
                            Text { textFormat: Text.PlainText; visible: !!modelData.shortcut; text: (modelData.shortcut || "").toUpperCase(); font: TextStyles.regular(Theme.fontSmall); color: Theme.iconMuted }
                            Component.onCompleted: column.widest = Math.max(column.widest, content.implicitWidth + 20)
                        }
                        MouseArea { anchors.fill: parent; onClicked: menu.choose(modelData.value) }
                    }
                }
            }
        }
    }
}
