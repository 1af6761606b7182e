import QtQuick
import Tarvo.UiKit
// One message over the window: slides in from its edge (1200 ms, elastic), stays 3 s, slides out
// (550 ms). A swipe towards its edge dismisses it (upwards at once, downwards with the exit); a tap
// shrinks it to 96 %, runs the tap action 200 ms after release and slides it out.
Item {
    id: bar
    objectName: "topSnackBar"
    property string title
    property string body
    property bool fromTop: false
    property bool isError: false
    property var onTap: null
    signal dismissed()
    // Assistive technology announces it as an alert with its text.
    Accessible.role: Accessible.AlertMessage
    Accessible.name: title
    Accessible.description: body.trim()

    readonly property bool card: fromTop && !isError
    readonly property real usable: parent ? parent.width - 32 : 0
    x: usable > 380 ? parent.width - 16 - 380 : 16
    width: usable > 380 ? 380 : usable
    height: content.height
    y: fromTop ? 16 : (parent ? parent.height - 16 - height - lift : 0)
    z: 1000
    // A card at the bottom stays above the on-screen keyboard, following it over 200 ms; one at
    // the top does not move with it.
    property real keyboardInset: Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height : 0
    property real lift: fromTop ? 0 : keyboardInset
    readonly property bool lifting: liftSlide.running
    Behavior on lift { NumberAnimation { id: liftSlide; duration: 200; easing.type: Easing.OutCubic } }

    // 0 = outside its edge, 1 = in place.
    property real progress: 0
    transform: Translate { y: (1 - bar.progress) * (bar.fromTop ? -(bar.height + 16) : bar.height + 16) }

    NumberAnimation {
        id: enter; objectName: "snackBarEnter"; target: bar; property: "progress"; to: 1; duration: 1200
        easing.type: Easing.OutElastic; easing.amplitude: 1.0; easing.period: 0.4
        onFinished: hold.start()
    }
    NumberAnimation {
        id: exit; objectName: "snackBarExit"; target: bar; property: "progress"; to: 0; duration: 550; easing.type: Easing.OutCubic
        onFinished: bar.finish()
    }
    Timer { id: hold; objectName: "snackBarHold"; interval: 3000; onTriggered: bar.leave() }
    Component.onCompleted: enter.start()

    property bool done: false
    function leave() { enter.stop(); hold.stop(); if (!exit.running && !done) exit.start() }
    function vanish() { enter.stop(); exit.stop(); hold.stop(); progress = 0; finish() }
    function finish() { if (done) return; done = true; hold.stop(); dismissed() }

    Item {
        id: content
        width: bar.width
        height: bar.card ? cardBox.height : snack.height
        scale: tapArea.pressed ? 0.96 : 1
        Behavior on scale { NumberAnimation { duration: 200 } }
        transform: Translate { y: drag.active ? drag.translation.y : 0 }

        // The coloured one-message bar.
        Rectangle {
            id: snack
            visible: !bar.card
            width: parent.width
            height: message.implicitHeight + ScreenUtil.h(16) * 2
            radius: Theme.radiusM
            color: bar.isError ? Theme.dangerStrong : Theme.successStrong
            // One soft shadow: 8 below, spreading 1 and blurred over 30, at 26 %.
            SoftShadow { z: -1; target: snack; offsetY: 8; spread: 1; blur: 30; strength: 0.26 }
            Text {
                id: message
                textFormat: Text.PlainText
                objectName: "snackBarText"
                // Spoken as it appears, as a screen reader reads any notice.
                Accessible.role: Accessible.StaticText
                Accessible.name: bar.title
                x: ScreenUtil.w(24)
                width: parent.width - 2 * ScreenUtil.w(24)
                anchors.verticalCenter: parent.verticalCenter
                text: bar.title
                color: Theme.textOnAccent
                font: TextStyles.medium(Theme.fontSubtitle)
                wrapMode: Text.Wrap
                horizontalAlignment: bar.isError ? Text.AlignLeft : Text.AlignHCenter
            }
        }

        // The in-app notification card.
        Rectangle {
            id: cardBox
            objectName: "notificationCard"
            visible: bar.card
            width: parent.width
            readonly property bool hasBody: bar.body.trim().length > 0
            height: Math.max(ScreenUtil.r(40), column.implicitHeight) + ScreenUtil.r(12) * 2
            radius: ScreenUtil.r(16)
            color: Theme.surface
            border.color: Theme.borderSoft
            // Two soft shadows: a broad one below and a close one.
            SoftShadow { z: -1; target: cardBox; offsetY: 8; blur: 28; strength: 0.1 }
            SoftShadow { z: -1; target: cardBox; offsetY: 1; blur: 3; strength: 0.05 }
            Rectangle {
                id: tile
                x: ScreenUtil.r(12); y: ScreenUtil.r(12)
                width: ScreenUtil.r(40); height: width; radius: ScreenUtil.r(12)
                color: Theme.accentTint
                AppIcon { anchors.centerIn: parent; width: ScreenUtil.r(22); height: width; name: "bellRing"; color: Theme.accent }
            }
            Column {
                id: column
                x: tile.x + tile.width + ScreenUtil.r(12)
                y: ScreenUtil.r(12)
                width: parent.width - x - ScreenUtil.r(12)
                spacing: ScreenUtil.r(2)
                Text {
                    textFormat: Text.PlainText
                    objectName: "notificationTitle"
                    width: parent.width
                    text: bar.title
                    font: TextStyles.bold(Theme.fontBodyLarge)
                    color: Theme.textPrimary
                    wrapMode: Text.Wrap
                    maximumLineCount: cardBox.hasBody ? 1 : 2
                    elide: Text.ElideRight
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "notificationBody"
                    visible: cardBox.hasBody
                    width: parent.width
                    text: bar.body.trim()
                    font: TextStyles.regular(Theme.fontSmall)
                    color: Theme.textTertiary
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
            }
        }

        MouseArea {
            id: tapArea
            objectName: "snackBarTapArea"
            anchors.fill: parent
            // A tap, not any release: a press that slides off the card before it lets go acts
            // on nothing.
            onClicked: tapDelay.restart()
        }
        Timer {
            id: tapDelay; objectName: "snackBarTapDelay"; interval: 200
            onTriggered: { if (bar.onTap) bar.onTap.call(); bar.leave() }
        }
        DragHandler {
            id: drag
            target: null
            xAxis.enabled: false
            onActiveChanged: {
                if (active) return
                const t = translation.y
                if (bar.fromTop && t < -0.2 * content.height) bar.vanish()
                else if (!bar.fromTop && t > 0.4 * content.height) bar.leave()
            }
        }
    }
}
