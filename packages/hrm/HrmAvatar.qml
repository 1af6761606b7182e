import QtQuick
import Tarvo.UiKit
// An avatar: the picture when there is an address (the initials again when it fails to load),
// else white initials on the colour; a circle, or a square with curved corners.
Item {
    id: avatar
    property string initials
    property color fill
    property string photo
    property real size: 22
    property bool square: false
    width: ScreenUtil.r(size); height: width
    Component {
        id: initialsAvatar
        MiniAppAvatar {
            size: avatar.size; square: avatar.square
            text: avatar.initials; backgroundColor: avatar.fill
            fontSize: Math.max(8, avatar.size * 0.36)
        }
    }
    Loader { anchors.fill: parent; active: avatar.photo.length === 0; sourceComponent: initialsAvatar }
    Rectangle {
        visible: avatar.photo.length > 0
        anchors.fill: parent
        radius: avatar.square ? ScreenUtil.r(12) : width / 2
        clip: true
        color: avatar.fill
        CustomNetworkImage { anchors.fill: parent; imageUrl: avatar.photo; placeholder: initialsAvatar }
    }
}
