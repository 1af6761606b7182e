import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.Office

// A person's face: the photo cut to a circle, else the initials on the name's tint.
// With `dot` the presence dot sits at the lower right (amber when idle); with `speaking` a breathing
// glow; with `knocking` the knock rings spread around it; with `hand` the raised hand, wobbling.
Item {
    id: face
    property var person: ({})
    property real size: 30
    property bool dot: false
    property bool speaking: false
    property bool knocking: false
    property bool hand: false
    // Off screen the decorations stand still.
    property bool moving: true
    readonly property bool reduced: ReducedMotion.reduced
    readonly property bool idle: !!person && person.idle === true
    // Whether the presence ripple runs: decided once per shown person, by the office controller,
    // so cards built anew for the same active person do not ripple again.
    property bool rippling: false
    function askRipple() {
        const controller = OfficeKit.foundController()
        const id = person && person.id ? person.id : ""
        rippling = dot && id.length > 0 && (controller ? controller.presenceRippleDue(id, idle) : !idle)
    }
    Component.onCompleted: askRipple()
    onIdleChanged: askRipple()
    width: size
    height: size
    objectName: "face"
    Accessible.role: Accessible.Graphic
    Accessible.name: person && person.name ? person.name : ""

    // The knock rings, half a period apart, so one always follows the other.
    Repeater {
        model: face.knocking ? 2 : 0
        Ripple {
            required property int index
            color: OfficeKit.knockOrange
            period: 1600
            phase: index * 0.5
            moving: face.moving
        }
    }
    // The speaking glow: an accent ring breathing out and back every 1100 ms, a white gap
    // between it and the face. Made only while the person speaks, as the hand below only while
    // it is up: most faces never need either.
    Loader {
        anchors.centerIn: parent
        width: face.size
        height: face.size
        active: face.speaking
        sourceComponent: Item {
            id: glow
            property real t
            readonly property real e: OfficeKit.ease(t)
            Rectangle {
                anchors.centerIn: parent
                width: face.size + 2 * (4 + 3 * glow.e)
                height: width
                radius: width / 2
                color: Qt.rgba(OfficeKit.accent.r, OfficeKit.accent.g, OfficeKit.accent.b, 1 - 0.66 * glow.e)
            }
            Rectangle {
                anchors.centerIn: parent
                width: face.size + 4
                height: width
                radius: width / 2
                color: OfficeKit.white
            }
            SequentialAnimation on t {
                running: face.moving && !face.reduced
                loops: Animation.Infinite
                NumberAnimation { from: 0; to: 1; duration: 1100 }
                NumberAnimation { from: 1; to: 0; duration: 1100 }
            }
        }
    }
    // Without a photo, the initials on the name's tint. With one, the photo alone: nothing shows
    // in its place while it comes or when it cannot be had.
    readonly property string photoAddress: person && person.photo ? person.photo : ""
    Rectangle {
        id: disc
        objectName: "faceInitials"
        anchors.fill: parent
        radius: width / 2
        color: face.person && face.person.tint ? face.person.tint : OfficeKit.muted
        opacity: face.idle ? 0.55 : 1
        visible: face.photoAddress.length === 0
        Text {
            textFormat: Text.PlainText
            anchors.centerIn: parent
            text: face.person && face.person.initials ? face.person.initials : "?"
            color: OfficeKit.white
            font.family: "Inter"
            font.pixelSize: Math.round(face.size * 0.38)
            font.weight: Font.DemiBold
        }
    }
    RoundPhoto {
        id: photo
        objectName: "facePhoto"
        anchors.fill: parent
        visible: face.photoAddress.length > 0
        opacity: face.idle ? 0.55 : 1
        address: face.photoAddress
    }
    Rectangle {
        id: presenceDot
        visible: face.dot
        width: Math.max(8, face.size * 0.3)
        height: width
        radius: width / 2
        anchors { right: parent.right; bottom: parent.bottom; rightMargin: -1; bottomMargin: -1 }
        color: face.idle ? OfficeKit.idleAmber : OfficeKit.presenceGreen
        border.width: 2
        border.color: OfficeKit.white
        // An active person's dot ripples three times when it first shows active, then rests; a face
        // that does not ripple makes none.
        Loader {
            z: -1
            anchors.fill: parent
            active: face.rippling
            // The ring fills a box of the loader's size: it anchors to its parent.
            sourceComponent: Item {
                Ripple {
                    objectName: "presenceRipple"
                    color: OfficeKit.presenceGreen
                    period: 1800
                    runs: 3
                    startScale: 0.8
                    endScale: 2.2
                    peakOpacity: 0.75
                    outset: 2
                    activeFraction: 0.7
                    moving: face.moving
                }
            }
        }
    }
    Loader {
        width: 16; height: 16
        anchors { right: parent.right; top: parent.top; rightMargin: -5; topMargin: -5 }
        active: face.hand
        sourceComponent: Rectangle {
            id: hand
            property real t
            readonly property real e: OfficeKit.ease(t)
            radius: 8
            color: OfficeKit.handFill
            border.width: 1.5
            border.color: OfficeKit.knockOrange
            // The hand wobbles: up to 10° counter-clockwise about its foot and 3 up, every 1200 ms.
            OfficeIcon {
                anchors.centerIn: parent
                name: "hand"; size: 11; color: OfficeKit.knockAmber
                transform: [
                    Rotation { origin.x: 5.5; origin.y: 11 * 0.9; angle: -10 * hand.e },
                    Translate { y: -3 * hand.e }
                ]
            }
            SequentialAnimation on t {
                running: face.moving && !face.reduced
                loops: Animation.Infinite
                NumberAnimation { from: 0; to: 1; duration: 1200 }
                NumberAnimation { from: 1; to: 0; duration: 1200 }
            }
        }
    }
    HoverHandler { id: hover }
    ToolTip.visible: hover.hovered && !!face.person && !!face.person.name
    ToolTip.delay: 400
    ToolTip.text: face.person && face.person.name ? face.person.name : ""
}
