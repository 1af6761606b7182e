import QtQuick
import Tarvo.UiKit
import Tarvo.Crm
// A conversation avatar with its channel badge over the bottom-right corner, pushed a little out.
Item {
    id: root
    property var conversation: ({})
    property real size: 44
    property real fontSize: 15
    property real badgeSize: 16
    property color ringColor: Theme.textOnAccent
    width: face.width; height: face.height
    CrmConversationAvatar { id: face; conversation: root.conversation; size: root.size; fontSize: root.fontSize }
    CrmChannelBadge {
        conversation: root.conversation
        size: root.badgeSize
        ringColor: root.ringColor
        x: face.width - width + width * 0.18
        y: face.height - height + height * 0.18
    }
}
