import QtQuick
import Tarvo.UiKit
// A white titled card: the title and count on one baseline, a line, then the children.
Rectangle {
    id: card
    property string title
    property var count: undefined
    default property alias content: body.data
    width: parent ? parent.width : implicitWidth
    implicitHeight: head.height + body.height
    color: Theme.surface; border.width: 1; border.color: Theme.border; radius: Theme.radiusL; clip: true
    Item {
        id: head
        visible: card.title.length > 0
        width: card.width; height: visible ? titleText.height + 28 + 1 : 0
        Text { id: titleText; textFormat: Text.PlainText; objectName: "sectionCardTitle"; x: 14; y: 14; width: Math.min(implicitWidth, card.width - 28 - countText.width - 8); elide: Text.ElideRight; maximumLineCount: 1; text: card.title; font: TextStyles.bold(17); color: Theme.textPrimary }
        Text { id: countText; textFormat: Text.PlainText; objectName: "sectionCardCount"; visible: card.count !== undefined && card.count !== null; anchors.left: titleText.right; anchors.leftMargin: 8; anchors.baseline: titleText.baseline; text: String(card.count); font: TextStyles.medium(Theme.fontBody); color: Theme.textMuted }
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.border }
    }
    Column { id: body; y: head.height; width: card.width }
}
