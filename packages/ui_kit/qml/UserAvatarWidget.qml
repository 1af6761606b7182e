import QtQuick
import Tarvo.UiKit
// A person's round avatar: the photo cut to a circle when there is one (the picture's own spinner
// while it loads), else, and when it cannot be loaded, the initials of the name on a colour that
// the name alone decides.
Item {
    id: avatar
    objectName: "userAvatar"
    property string name
    property string photoUrl
    property real size: 40
    property real fontSize: 14
    property color initialsColor: Theme.transparent   // none: the name's own colour
    // The letters themselves: white unless an area's own card says otherwise.
    property color initialsTextColor: Theme.textOnAccent
    // An area with its own rule for a person's initials, or its heaviest type, sets these.
    property string initials: FormKit.initials(name)
    property bool heavyInitials: false
    readonly property bool hasPhoto: photoUrl.length > 0
    width: size; height: size

    Component {
        id: initialsAvatar
        Rectangle {
            objectName: "avatarInitials"
            width: avatar.size; height: avatar.size; radius: avatar.size / 2
            color: avatar.initialsColor.a > 0 ? avatar.initialsColor : FormKit.colorForString(avatar.name)
            Text { textFormat: Text.PlainText; objectName: "avatarInitialsText"; anchors.centerIn: parent; text: avatar.initials; font: avatar.heavyInitials ? TextStyles.weighted(900, avatar.fontSize) : TextStyles.bold(avatar.fontSize); color: avatar.initialsTextColor }
        }
    }
    // The initials stand in when the photo cannot be loaded. The photo is made only when there is
    // one: long lists of people without photos keep no picture per row.
    readonly property bool photoShown: photo.item !== null && photo.item.ready
    readonly property bool photoFailed: photo.item !== null && photo.item.failed
    Loader { active: !avatar.hasPhoto || avatar.photoFailed; sourceComponent: initialsAvatar }
    Loader {
        id: photo
        active: avatar.hasPhoto
        sourceComponent: RoundPhoto {
            objectName: "avatarPhoto"
            width: avatar.size; height: avatar.size
            address: avatar.photoUrl
            showsLoading: true
        }
    }
}
