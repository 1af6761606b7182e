import QtQuick
import Tarvo.UiKit
// An avatar: white initials on the colour, or the picture when there is an address and it loads,
// cut to the same shape: a circle, or a square with curved corners. The initials stand in while
// the picture comes and when it cannot be loaded.
Item {
    id: avatar
    objectName: "hrmAvatar"
    property string initials
    property color fill
    property string photo
    property real size: 22
    property bool square: false
    width: ScreenUtil.r(size); height: width
    readonly property bool photoShown: photoLoader.item !== null && photoLoader.item.ready
    Loader {
        active: !avatar.photoShown
        sourceComponent: MiniAppAvatar {
            objectName: "hrmAvatarInitials"
            size: avatar.size; square: avatar.square
            text: avatar.initials; backgroundColor: avatar.fill
            fontSize: Math.max(8, avatar.size * 0.36)
        }
    }
    // Made only when there is a picture: a long list of rows without one keeps no image per row.
    Loader {
        id: photoLoader
        anchors.fill: parent
        active: avatar.photo.length > 0
        sourceComponent: RoundPhoto {
            objectName: "hrmAvatarPhoto"
            address: avatar.photo
            radius: avatar.square ? ScreenUtil.r(12) : width / 2
        }
    }
}
