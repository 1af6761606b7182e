import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.Crm
// A responsible's round avatar: the photo when it loads, else the initials the task's model gives
// (by the board's rule on a card, by the detail's on the detail, which draws them in the heaviest
// weight at 0.36 of the size) on the owner's colour; the name as its tooltip.
Item {
    id: root
    property var owner: ({})
    property real size: 24
    property bool detail: false
    width: ScreenUtil.r(size); height: width
    UserAvatarWidget {
        anchors.fill: parent
        size: parent.width
        fontSize: Math.round(parent.width * (root.detail ? 0.36 : 0.38))
        heavyInitials: root.detail
        name: root.owner.name || ""
        initials: root.owner.initials || ""
        photoUrl: root.owner.photo || ""
        initialsColor: root.owner.color || CrmColors.fallback
    }
    HoverHandler { id: hover }
    ToolTip.visible: hover.hovered && (root.owner.name || "").length > 0
    ToolTip.text: root.owner.name || ""
}
