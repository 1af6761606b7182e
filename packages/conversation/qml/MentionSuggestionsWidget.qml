import QtQuick
import Tarvo.UiKit
// The people offered for the "@" word being typed: one row each, in the order given; the entry
// for everyone shows "@" on a light accent circle. A tap hands the row's index to `pickAction`.
Rectangle {
    id: panel
    property var suggestions: []
    property var pickAction: null
    readonly property int rowHeight: 40
    height: suggestions.length * rowHeight + 8
    radius: Theme.radiusS
    color: Theme.surface
    border.color: Theme.divider
    Column {
        y: 4
        width: parent.width
        Repeater {
            // By member: the row under the pointer stays while the word typed narrows the list.
            model: VariantRowsModel { key: "ssoId"; rows: panel.suggestions }
            Item {
                objectName: "mentionSuggestion"
                required property var row
                required property int index
                readonly property bool everyone: row.ssoId === undefined
                width: parent.width; height: panel.rowHeight
                Accessible.role: Accessible.Button
                Accessible.name: row.name
                Rectangle { anchors.fill: parent; color: hover.hovered ? Theme.surfaceMuted : Theme.transparent }
                HoverHandler { id: hover }
                Rectangle {
                    visible: parent.everyone
                    x: 12; width: 28; height: 28; radius: 14
                    anchors.verticalCenter: parent.verticalCenter
                    color: Theme.accentSoft
                    Text { anchors.centerIn: parent; text: "@"; font: TextStyles.bold(Theme.fontCaption); color: Theme.accent }
                }
                UserAvatarWidget {
                    visible: !parent.everyone
                    x: 12; size: 28; fontSize: 11
                    anchors.verticalCenter: parent.verticalCenter
                    name: parent.row.name
                }
                Text {
                    textFormat: Text.PlainText
                    x: 52; width: parent.width - 64
                    anchors.verticalCenter: parent.verticalCenter
                    text: parent.row.name
                    font: TextStyles.regular(Theme.fontBody); color: Theme.textPrimary
                    elide: Text.ElideRight
                }
                MouseArea { anchors.fill: parent; onClicked: if (panel.pickAction) panel.pickAction(parent.index) }
            }
        }
    }
}
