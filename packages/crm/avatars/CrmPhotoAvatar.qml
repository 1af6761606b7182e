import QtQuick
import Tarvo.UiKit
import Tarvo.Crm
// A record's avatar: the initials of its name on the colour its key picks, or its photo when one
// loads (the initials stand in when it fails). A circle, or a rounded square.
Item {
    id: avatar
    objectName: "crmPhotoAvatar"
    property string name
    property string colorKey
    property string photoUrl
    property real size: 42
    property bool square: false
    readonly property string initials: CrmAvatars.photoInitials(name)
    readonly property string photo: CrmAvatars.photoAddress(photoUrl)
    width: ScreenUtil.r(size); height: width
    Accessible.role: Accessible.Graphic
    Accessible.name: name
    Component {
        id: initialsAvatar
        MiniAppAvatar {
            objectName: "crmAvatarInitials"
            size: avatar.size; square: avatar.square
            text: avatar.initials
            backgroundColor: CrmAvatars.photoColorOf(avatar.colorKey)
            fontSize: CrmAvatars.photoFontSize(avatar.size)
        }
    }
    // Only one of the two is made: a long list of records without photos would otherwise build a
    // hidden picture loader (with its spinner and its own initials) for every row.
    Loader { active: avatar.photo.length === 0; sourceComponent: initialsAvatar }
    Loader {
        anchors.fill: parent
        active: avatar.photo.length > 0
        sourceComponent: Rectangle {
            radius: avatar.square ? width * 0.28 : width / 2
            clip: true
            color: Theme.transparent
            CustomNetworkImage { anchors.fill: parent; imageUrl: avatar.photo; placeholder: initialsAvatar }
        }
    }
}
