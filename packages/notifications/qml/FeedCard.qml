import QtQuick
import Tarvo.UiKit
import Tarvo.Notifications

// A white card with a thin border and rounded corners that clip its content.
Rectangle {
    id: card
    default property alias content: holder.data
    property real padding: 0
    width: parent ? parent.width : 400
    height: holder.childrenRect.height + padding * 2
    radius: 16
    color: Theme.surface
    border.width: 1; border.color: FeedColors.line
    clip: true
    Item {
        id: holder
        x: card.padding; y: card.padding
        width: card.width - card.padding * 2
        height: childrenRect.height
    }
}
