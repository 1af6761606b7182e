import QtQuick
import Tarvo.UiKit
// A person's round avatar: the photo cut to a circle when there is one and it loads, else the
// initials of the name on a colour that the name alone decides.
Item {
    id: avatar
    objectName: "userAvatar"
    property string name
    property string photoUrl
    property real size: 40
    property real fontSize: 14
    property color initialsColor: Theme.transparent   // none: the name's own colour
    // What the initials circle shows: by default the first letters of the name's first two words.
    property string initials: FormKit.initials(name)
    readonly property bool hasPhoto: photoUrl.length > 0
    width: size; height: size

    Component {
        id: initialsAvatar
        Rectangle {
            objectName: "avatarInitials"
            width: avatar.size; height: avatar.size; radius: avatar.size / 2
            color: avatar.initialsColor.a > 0 ? avatar.initialsColor : FormKit.colorForString(avatar.name)
            Text { textFormat: Text.PlainText; objectName: "avatarInitialsText"; anchors.centerIn: parent; text: avatar.initials; font: TextStyles.bold(avatar.fontSize); color: Theme.textOnAccent }
        }
    }
    // The initials stand in while the photo loads and when it cannot be loaded. The photo is
    // made only when there is one: long lists of people without photos keep no canvas per row.
    readonly property bool photoShown: photo.item !== null && photo.item.ready
    Loader { active: !avatar.photoShown; sourceComponent: initialsAvatar }
    Loader {
        id: photo
        active: avatar.hasPhoto
        sourceComponent: RoundPhoto {
            objectName: "avatarPhoto"
            width: avatar.size; height: avatar.size
            address: avatar.photoUrl
        }
    }
}
