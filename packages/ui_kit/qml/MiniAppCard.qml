import QtQuick
import Tarvo.UiKit
// White, thinly bordered, rounded card; its children stacked and stretched to its width.
Rectangle {
    id: card
    default property alias content: column.data
    width: parent ? parent.width : implicitWidth
    implicitHeight: column.implicitHeight
    color: Theme.surface; border.width: 1; border.color: MiniAppText.border; radius: ScreenUtil.r(16)
    clip: true
    Column {
        id: column
        width: card.width
        onChildrenChanged: { for (let i = 0; i < children.length; ++i) children[i].width = Qt.binding(() => column.width) }
    }
}
