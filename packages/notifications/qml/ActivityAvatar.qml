import QtQuick
import Tarvo.UiKit
import Tarvo.Notifications

// An entry's avatar: a circle for calls and chats, a rounded square for the applications, with
// the initials; with the badge, the kind's mark in its colour over the lower right corner.
Item {
    id: avatar
    required property var entry
    property real size: 40
    property bool withBadge: false
    property color ringColor: Theme.surface
    width: size; height: size

    Rectangle {
        anchors.fill: parent
        radius: avatar.entry.source <= 1 ? width / 2 : avatar.size * 0.28
        color: avatar.entry.colour
        Text {
            textFormat: Text.PlainText
            anchors.centerIn: parent
            text: avatar.entry.initials
            font: TextStyles.bold(avatar.size * 0.35); color: Theme.textOnAccent
        }
    }
    Rectangle {
        objectName: "activityBadge"
        visible: avatar.withBadge
        x: avatar.size - 16; y: avatar.size - 16
        width: 20; height: 20; radius: 10
        color: avatar.entry.kindColor
        border.width: 2; border.color: avatar.ringColor
        Text {
            visible: avatar.entry.kind === 4
            anchors.centerIn: parent; text: "@"
            font: TextStyles.black(10); color: Theme.textOnAccent
        }
        AppIcon {
            visible: avatar.entry.kind !== 4
            anchors.centerIn: parent; width: 12; height: 12
            // By kind: missed call, missed video, call, no answer, mention, reply, invitation,
            // stage change, application, won.
            name: ["phoneIcon", "videoCamera", "phoneIcon", "phoneIcon", "", "message", "calendar",
                   "arrowRightIcon", "simpleCheckMark", "simpleCheckMark"][avatar.entry.kind]
            color: Theme.textOnAccent
        }
    }
}
