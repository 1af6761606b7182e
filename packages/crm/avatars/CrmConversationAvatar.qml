import QtQuick
import Tarvo.UiKit
import Tarvo.Crm
// A conversation's round avatar: its picture, or the initials of its display title on the colour its
// id picks. `conversation` is the map of CrmAvatars' conversation values.
Item {
    id: avatar
    objectName: "crmConversationAvatar"
    property var conversation: ({})
    property real size: 44
    property real fontSize: 15
    readonly property string photo: conversation.photo || ""
    width: ScreenUtil.r(size); height: width
    Accessible.role: Accessible.Graphic
    Accessible.name: conversation.title || ""
    Component {
        id: initialsAvatar
        MiniAppAvatar { size: avatar.size; text: avatar.conversation.initials || "?"; backgroundColor: avatar.conversation.color || Theme.avatar; fontSize: avatar.fontSize }
    }
    // The initials stand in while the picture loads and when it cannot be loaded.
    readonly property bool photoShown: photoLoader.item !== null && photoLoader.item.ready
    Loader { active: !avatar.photoShown; sourceComponent: initialsAvatar }
    Loader {
        id: photoLoader
        anchors.fill: parent
        active: avatar.photo.length > 0
        sourceComponent: RoundPhoto { objectName: "crmConversationPhoto"; address: avatar.photo }
    }
}
