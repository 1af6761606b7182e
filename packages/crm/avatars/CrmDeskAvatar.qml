import QtQuick
import Tarvo.UiKit
import Tarvo.Crm
// A task owner's round avatar: initials in white on the key's colour (or the given colour), or the
// photo when it loads.
Item {
    id: avatar
    objectName: "crmDeskAvatar"
    property string name
    property string colorKey
    property real size: 28
    property string photoUrl
    property color color: Theme.transparent   // none: the key's colour
    readonly property string photo: CrmAvatars.photoAddress(photoUrl)
    width: ScreenUtil.r(size); height: width
    Accessible.role: Accessible.Graphic
    Accessible.name: name
    Component {
        id: initialsBox
        Rectangle {
            objectName: "crmDeskInitials"
            width: avatar.width; height: width; radius: width / 2
            color: avatar.color.a > 0 ? avatar.color : CrmAvatars.colorOf(avatar.colorKey)
            Text { textFormat: Text.PlainText; anchors.centerIn: parent; text: CrmAvatars.initialsOf(avatar.name); color: Theme.textOnAccent; font: TextStyles.black(avatar.size * 0.36) }
        }
    }
    Loader { active: avatar.photo.length === 0; sourceComponent: initialsBox }
    Rectangle {
        visible: avatar.photo.length > 0
        anchors.fill: parent; radius: width / 2; clip: true
        color: Theme.transparent
        CustomNetworkImage { anchors.fill: parent; imageUrl: avatar.photo; placeholder: initialsBox }
    }
}
