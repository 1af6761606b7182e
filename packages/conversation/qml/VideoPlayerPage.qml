import QtQuick
import QtMultimedia
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
import Tarvo.Conversation
// One video over everything else: a tap shows or hides the controls, a double tap or Space plays
// and pauses, the arrows skip five seconds, Escape closes. Controls hide 3 s after the last
// interaction while the video plays. An inline video hands over its own player when it is
// ready (`sharedPlayer`), which plays on here and keeps its position; the page draws it while open.
Rectangle {
    id: page
    objectName: "videoPlayerPage"
    property string source
    property string name
    property VideoPlayerController sharedPlayer: null
    readonly property VideoPlayerController player: sharedPlayer ? sharedPlayer : ownPlayer
    color: Theme.videoBackground
    focus: true
    Component.onCompleted: {
        if (sharedPlayer) sharedPlayer.videoOutput = output
        forceActiveFocus()
    }

    VideoPlayerController {
        id: ownPlayer
        videoOutput: page.sharedPlayer ? null : output
        source: page.sharedPlayer ? "" : page.source
    }

    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Escape) { Router.pop(); event.accepted = true }
        else if (event.key === Qt.Key_Space) { page.player.togglePlay(); event.accepted = true }
        else if (event.key === Qt.Key_Left) { page.player.skip(-5); event.accepted = true }
        else if (event.key === Qt.Key_Right) { page.player.skip(5); event.accepted = true }
    }

    VideoOutput {
        id: output
        objectName: "videoOutput"
        anchors.fill: parent
        visible: page.player.initialised && !page.player.failed
    }
    TapHandler {
        onSingleTapped: page.player.toggleControls()
        onDoubleTapped: page.player.togglePlay()
    }

    // Loading, or the video cannot be played.
    LoadingIndicatorWidget {
        anchors.centerIn: parent
        visible: !page.player.initialised && !page.player.failed
    }
    Column {
        objectName: "videoFailed"
        anchors.centerIn: parent
        visible: page.player.failed
        spacing: 16
        AppIcon { anchors.horizontalCenter: parent.horizontalCenter; width: 48; height: 48; name: "videoCameraOff"; color: Theme.textOnAccent }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: I18n.t("video_cant_play") + I18n.refresh
            font: TextStyles.medium(Theme.fontBody); color: Theme.textOnAccent
        }
        Rectangle {
            objectName: "videoOpenElsewhere"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: page.player.canOpenElsewhere
            width: openText.implicitWidth + 32; height: 40; radius: 20
            color: Theme.transparent; border.color: Theme.textOnAccent
            Accessible.role: Accessible.Button
            Accessible.name: openText.text
            Text { id: openText; anchors.centerIn: parent; text: I18n.t("video_open_elsewhere") + I18n.refresh; font: TextStyles.medium(Theme.fontBody); color: Theme.textOnAccent }
            TapHandler { onTapped: page.player.openElsewhere() }
        }
    }

    // ---- Controls ----
    Item {
        id: controls
        objectName: "videoControls"
        anchors.fill: parent
        opacity: page.player.controlsVisible ? 1 : 0
        visible: opacity > 0
        enabled: page.player.controlsVisible
        Behavior on opacity { NumberAnimation { duration: 200 } }

        Rectangle {
            objectName: "videoTopBar"
            width: parent.width; height: 64
            gradient: Gradient {
                GradientStop { position: 0; color: Theme.videoShade }
                GradientStop { position: 1; color: Theme.transparent }
            }
            Rectangle {
                id: close
                objectName: "videoClose"
                x: 16; anchors.verticalCenter: parent.verticalCenter
                width: 40; height: 40; radius: 20; color: Theme.transparent
                Accessible.role: Accessible.Button
                Accessible.name: I18n.t("close") + I18n.refresh
                AppIcon { anchors.centerIn: parent; width: 22; height: 22; name: "closeX"; color: Theme.textOnAccent }
                HoverHandler { id: closeHover }
                ToolTip.visible: closeHover.hovered
                ToolTip.text: I18n.t("close") + I18n.refresh
                ToolTip.delay: 500
                TapHandler { onTapped: Router.pop() }
            }
            Text {
                textFormat: Text.PlainText
                objectName: "videoName"
                anchors { left: close.right; leftMargin: 12; right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
                text: page.name
                elide: Text.ElideRight
                font: TextStyles.medium(Theme.fontBody); color: Theme.textOnAccent
            }
        }
        Rectangle {
            objectName: "videoBottomBar"
            visible: page.player.initialised && !page.player.failed
            anchors.bottom: parent.bottom
            width: parent.width; height: 64
            gradient: Gradient {
                GradientStop { position: 0; color: Theme.transparent }
                GradientStop { position: 1; color: Theme.videoShade }
            }
            Row {
                x: 16; width: parent.width - 32
                anchors.verticalCenter: parent.verticalCenter
                spacing: 12
                // The button and the position sit closer to each other than to the bar.
                Row {
                    id: playAndPosition
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6
                    AppIcon {
                        id: playButton
                        objectName: "videoPlayPause"
                        anchors.verticalCenter: parent.verticalCenter
                        width: 30; height: 30
                        name: page.player.playing ? "voicePause" : "voicePlay"
                        Accessible.role: Accessible.Button
                        Accessible.name: page.player.playing ? "pause" : "play"
                        TapHandler { onTapped: page.player.togglePlay() }
                    }
                    Text {
                        id: positionText
                        textFormat: Text.PlainText
                        objectName: "videoPosition"
                        anchors.verticalCenter: parent.verticalCenter
                        text: page.player.positionText
                        font: TextStyles.medium(Theme.fontCaption); color: Theme.textOnAccent
                    }
                }
                Item {
                    objectName: "videoProgress"
                    width: parent.width - playAndPosition.width - durationText.width - 2 * parent.spacing
                    height: 24
                    anchors.verticalCenter: parent.verticalCenter
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width; height: 4; radius: 2
                        color: Theme.videoTrack
                        // Buffered ahead, then played over it.
                        Rectangle {
                            objectName: "videoBuffered"
                            width: parent.width * page.player.buffered
                            height: parent.height; radius: 2
                            color: Qt.rgba(Theme.textOnAccent.r, Theme.textOnAccent.g, Theme.textOnAccent.b, 0.38)
                        }
                        Rectangle {
                            width: page.player.duration > 0 ? parent.width * page.player.position / page.player.duration : 0
                            height: parent.height; radius: 2
                            color: Theme.textOnAccent
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        onPressed: (mouse) => page.player.seekToFraction(mouse.x / width)
                        onPositionChanged: (mouse) => { if (pressed) page.player.seekToFraction(mouse.x / width) }
                    }
                }
                Text {
                    id: durationText
                    textFormat: Text.PlainText
                    objectName: "videoDuration"
                    anchors.verticalCenter: parent.verticalCenter
                    text: page.player.durationText
                    font: TextStyles.medium(Theme.fontCaption); color: Theme.textOnAccent
                }
            }
        }
    }
}
