import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.Crm
// A conversation's channel: a white ring holding the channel's logo, or its icon on a coloured disc.
Rectangle {
    id: badge
    objectName: "crmChannelBadge"
    property var conversation: ({})
    property real size: 16
    property color ringColor: Theme.textOnAccent
    readonly property var mark: CrmAvatars.channelMark(conversation.channel || "", conversation.channelCode || "")
    readonly property real inner: size - 3
    width: ScreenUtil.r(size); height: width; radius: width / 2
    color: ringColor
    Accessible.role: Accessible.Graphic
    Accessible.name: mark.label
    Rectangle {
        anchors.centerIn: parent
        width: ScreenUtil.r(badge.inner); height: width; radius: width / 2
        color: badge.mark.circle !== undefined ? badge.mark.circle : Theme.transparent
        AppIcon {
            anchors.centerIn: parent
            width: badge.mark.circle !== undefined ? parent.width * 0.62 : parent.width; height: width
            name: badge.mark.icon
            color: badge.mark.circle !== undefined ? Theme.textOnAccent : badge.mark.logoTint
        }
    }
    HoverHandler { id: hover }
    ToolTip.visible: hover.hovered
    ToolTip.text: mark.label
}
