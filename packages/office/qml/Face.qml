import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.Office

// A person's face: the photo (https only) covering a circle, else the initials on the name's tint.
// With `dot` the presence dot sits at the lower right (amber when idle); with `speaking` a glow
// ring; with `knocking` the knock rings spread around it; with `hand` the raised hand.
Item {
    id: face
    property var person: ({})
    property real size: 30
    property bool dot: false
    property bool speaking: false
    property bool knocking: false
    property bool hand: false
    readonly property bool reduced: ReducedMotion.reduced
    width: size
    height: size
    Accessible.role: Accessible.Graphic
    Accessible.name: person && person.name ? person.name : ""

    Repeater {
        model: face.knocking ? 2 : 0
        Rectangle {
            id: ring
            required property int index
            property real t: face.reduced ? index * 0.5 : 0
            anchors.centerIn: parent
            width: face.size + 6
            height: width
            radius: width / 2
            color: OfficeKit.clear
            border.width: 2
            border.color: OfficeKit.knockOrange
            scale: 1 + 0.6 * t
            opacity: 0.9 * (1 - t)
            NumberAnimation on t {
                running: !face.reduced
                from: 0; to: 1; duration: 1600; loops: Animation.Infinite
            }
            Component.onCompleted: if (index === 1 && !face.reduced) t = 0.5
        }
    }
    Rectangle {
        anchors.centerIn: parent
        visible: face.speaking
        width: face.size + 8
        height: width
        radius: width / 2
        color: OfficeKit.clear
        border.width: 3
        border.color: OfficeKit.accent
    }
    Rectangle {
        id: disc
        anchors.fill: parent
        radius: width / 2
        color: face.person && face.person.tint ? face.person.tint : OfficeKit.muted
        opacity: face.person && face.person.idle ? 0.55 : 1
        visible: !photo.visible
        Text {
            anchors.centerIn: parent
            text: face.person && face.person.initials ? face.person.initials : "?"
            color: OfficeKit.white
            font.family: "Inter"
            font.pixelSize: Math.round(face.size * 0.38)
            font.weight: Font.DemiBold
        }
    }
    Image {
        id: photo
        anchors.fill: parent
        visible: source.toString().length > 0
        source: face.person && face.person.photo ? face.person.photo : ""
        fillMode: Image.PreserveAspectCrop
        layer.enabled: visible
    }
    Rectangle {
        visible: face.dot
        width: Math.max(8, face.size * 0.3)
        height: width
        radius: width / 2
        anchors { right: parent.right; bottom: parent.bottom; rightMargin: -1; bottomMargin: -1 }
        color: face.person && face.person.idle ? OfficeKit.idleAmber : OfficeKit.presenceGreen
        border.width: 2
        border.color: OfficeKit.white
    }
    Rectangle {
        visible: face.hand
        width: 16; height: 16; radius: 8
        anchors { right: parent.right; top: parent.top; rightMargin: -5; topMargin: -5 }
        color: OfficeKit.handFill
        border.width: 1.5
        border.color: OfficeKit.knockOrange
        OfficeIcon { anchors.centerIn: parent; name: "hand"; size: 11; color: OfficeKit.knockAmber }
    }
    HoverHandler { id: hover }
    ToolTip.visible: hover.hovered && !!face.person && !!face.person.name
    ToolTip.delay: 400
    ToolTip.text: face.person && face.person.name ? face.person.name : ""
}
