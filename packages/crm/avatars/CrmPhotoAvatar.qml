import QtQuick
import Tarvo.UiKit
import Tarvo.Crm
// A record's avatar: the initials of its name on the colour its key picks, or its photo when one
// loads, cut to the same shape: a circle, or a rounded square. A row whose model has already
// worked out the initials and the colour hands them over instead.
Item {
    id: avatar
    objectName: "crmPhotoAvatar"
    property string name
    property string colorKey
    property string photoUrl
    property real size: 42
    property bool square: false
    property string initials: CrmAvatars.photoInitials(name)
    property color backgroundColor: CrmAvatars.photoColorOf(colorKey)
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
            backgroundColor: avatar.backgroundColor
            fontSize: CrmAvatars.photoFontSize(avatar.size)
        }
    }
    // The initials stand in while the photo loads and when it cannot be loaded. The photo is
    // made only when there is one: a long list of records without photos keeps no picture per row.
    readonly property bool photoShown: photoLoader.item !== null && photoLoader.item.ready
    Loader { active: !avatar.photoShown; sourceComponent: initialsAvatar }
    Loader {
        id: photoLoader
        anchors.fill: parent
        active: avatar.photo.length > 0
        sourceComponent: RoundPhoto {
            objectName: "crmAvatarPhoto"
            address: avatar.photo
            radius: avatar.square ? width * 0.28 : width / 2
        }
    }
}
