import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.Crm
// A responsible's round avatar: the photo when it loads, else the initials on the owner's colour;
// the name as its tooltip.
Item {
    id: root
    property var owner: ({})
    property real size: 24
    width: ScreenUtil.r(size); height: width
    UserAvatarWidget {
        anchors.fill: parent
        size: parent.width
        fontSize: Math.round(parent.width * 0.38)
        name: root.owner.name || ""
        photoUrl: root.owner.photo || ""
        initialsColor: root.owner.color || CrmColors.fallback
    }
    HoverHandler { id: hover }
    ToolTip.visible: hover.hovered && (root.owner.name || "").length > 0
    ToolTip.text: root.owner.name || ""
}
