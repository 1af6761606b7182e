import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// A round control of the call screens: "plain" (light glass on dark), "active" (white, the control
// is on), "danger" (red, hang up) or "onDark" (quiet on a dark shade); 44, 56, 64 or 68 across.
// The icon is a Lucide name or, with `kitIcon`, one of the kit's pictures. An explicit
// `background` replaces the look's fill (and its border), an explicit `foreground` its icon colour.
Item {
    id: round
    property string look: "plain"
    property int size: 56
    property string icon
    property string kitIcon
    property string label
    property bool dimmed: false
    property var background: undefined
    property var foreground: undefined
    signal clicked()
    width: size; height: size
    opacity: dimmed ? 0.4 : 1
    Accessible.role: Accessible.Button
    Accessible.name: I18n.t(label) + I18n.refresh
    Accessible.onPressAction: round.clicked()

    readonly property bool explicitFill: background !== undefined
    readonly property color fill: explicitFill ? background
                                 : look === "danger" ? Theme.danger
                                 : look === "active" ? Theme.textOnAccent
                                 : look === "onDark" ? Theme.videoShade : Theme.glassFill
    readonly property color ink: foreground !== undefined ? foreground
                                : look === "active" ? Theme.textInk : Theme.textOnAccent

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: mouse.pressed ? Qt.darker(round.fill, 1.2) : round.fill
        border.color: round.look === "plain" && !round.explicitFill ? Theme.glassBorder : Theme.transparent
        border.width: round.look === "plain" && !round.explicitFill ? 1 : 0
    }
    LucideIcon {
        visible: round.kitIcon.length === 0
        anchors.centerIn: parent
        name: round.icon
        size: Math.round(round.size * 0.42)
        color: round.ink
    }
    AppIcon {
        visible: round.kitIcon.length > 0
        anchors.centerIn: parent
        width: Math.round(round.size * 0.42); height: width
        name: round.kitIcon
        color: round.ink
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        hoverEnabled: true
        onClicked: round.clicked()
    }
}
