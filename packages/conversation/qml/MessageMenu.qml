import QtQuick
import Tarvo.UiKit
import Tarvo.Desktop
// The message menu at a point: the kit's action menu over the entries the controller built
// (`items`), led on a phone layout by a row of quick reactions when the first item carries them
// (a reaction comes back as "react:" + emoji).
DesktopActionMenu {
    id: menu
    objectName: "messageMenu"
    property var items: []
    readonly property var reactionRow: items.length > 0 && items[0].reactions !== undefined ? items[0] : null
    entries: reactionRow ? items.slice(1) : items
    header: reactionRow ? reactions : null
    Component {
        id: reactions
        Row {
            objectName: "messageMenuReactions"
            height: 40
            spacing: 2
            Repeater {
                model: menu.reactionRow ? menu.reactionRow.reactions : []
                Rectangle {
                    objectName: "react_" + modelData
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData
                    width: 38; height: 38; radius: 19
                    // The member's own reactions sit on the accent at 15 %.
                    color: menu.reactionRow.mine.indexOf(modelData) >= 0 ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.15)
                         : hoverReaction.hovered ? Theme.surfaceMuted : Theme.transparent
                    HoverHandler { id: hoverReaction }
                    Text { textFormat: Text.PlainText; anchors.centerIn: parent; text: modelData; font: TextStyles.regular(Theme.fontHeading) }
                    MouseArea { anchors.fill: parent; onClicked: menu.choose("react:" + modelData) }
                }
            }
        }
    }
}
