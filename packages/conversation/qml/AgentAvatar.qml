import QtQuick
import Tarvo.UiKit
// An agent's rounded square avatar: its photo, or its initials in the name's colour (white on dark) on a
// faint fill of that colour with a border of it.
Rectangle {
    id: avatar
    objectName: "agentAvatar"
    property string name
    property string photo
    property real size: 40
    property bool onDark: false
    readonly property color tone: onDark ? Theme.textOnAccent : FormKit.colorForString(name)
    width: size; height: size
    radius: 0.3 * size
    color: Qt.rgba(tone.r, tone.g, tone.b, onDark ? 0.2 : 0.15)
    border.color: Qt.rgba(tone.r, tone.g, tone.b, 0.4)
    Text {
        textFormat: Text.PlainText
        anchors.centerIn: parent
        visible: !picture.ready
        text: FormKit.initials(avatar.name)
        font: TextStyles.bold(0.34 * avatar.size)
        color: avatar.tone
    }
    // Cut to the square's own corners; the initials stand in while it loads and when it fails.
    RoundPhoto {
        id: picture
        objectName: "agentAvatarPhoto"
        anchors.fill: parent
        radius: avatar.radius
        address: avatar.photo
    }
}
