import QtQuick
import QtQuick.Controls
import QtMultimedia
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.ChatKit
import Tarvo.Conversation
// A video message that plays in place: the preview (the thumbnail, or the file's name on a dark
// ground) under a play badge until the first tap, then the video with its time and a bar that
// seeks; the corner badge opens the full-screen player. A video that cannot play says so and
// offers "open elsewhere". The message's meta line sits under the frame.
Column {
    id: bubble
    objectName: "inlineVideoBubble"
    property var row: null
    property var chat
    property bool isSentByMe: row ? row.isMine : false
    readonly property InlineVideo video: video
    readonly property string thumbnail: row && row.metadata && typeof row.metadata.video_thumbnail === "string" ? row.metadata.video_thumbnail : ""
    spacing: 4

    InlineVideo {
        id: video
        source: bubble.row ? bubble.row.source : ""
        name: bubble.row ? bubble.row.fileName : ""
        videoOutput: output
    }

    component RoundBadge: Rectangle {
        property string icon
        property real iconSize: 20
        width: 44; height: 44; radius: width / 2
        color: Theme.videoShade
        AppIcon { anchors.centerIn: parent; width: parent.iconSize; height: parent.iconSize; name: parent.icon; color: Theme.textOnAccent }
    }

    Rectangle {
        id: frame
        objectName: "inlineVideoFrame"
        anchors.right: bubble.isSentByMe ? parent.right : undefined
        width: ScreenUtil.w(240); height: ScreenUtil.h(160)
        radius: 12
        clip: true
        color: Theme.videoBackground
        border.color: Theme.border

        Item {
            objectName: "inlineVideoPreview"
            anchors.fill: parent
            visible: !video.ready
            ChatPicture { anchors.fill: parent; visible: bubble.thumbnail.length > 0; source: bubble.thumbnail; radius: 12 }
            Text {
                textFormat: Text.PlainText
                objectName: "inlineVideoName"
                visible: bubble.thumbnail.length === 0
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 10 }
                text: video.name; color: Theme.textOnAccent; elide: Text.ElideRight
                font: TextStyles.regular(Theme.fontCaption)
            }
        }
        VideoOutput {
            id: output
            objectName: "inlineVideoOutput"
            anchors.fill: parent
            visible: video.ready
            fillMode: VideoOutput.PreserveAspectFit
        }
        MouseArea {
            objectName: "inlineVideoArea"
            anchors.fill: parent
            enabled: !video.failed
            cursorShape: Qt.PointingHandCursor
            Accessible.role: Accessible.Button
            Accessible.name: (video.playing ? I18n.t("pause") : I18n.t("play")) + I18n.refresh
            Accessible.onPressAction: video.toggle()
            onClicked: video.toggle()
        }
        Column {
            objectName: "inlineVideoCantPlay"
            visible: video.failed
            anchors.centerIn: parent
            width: parent.width - 24
            spacing: 6
            AppIcon { anchors.horizontalCenter: parent.horizontalCenter; width: 28; height: 28; name: "videoCameraOff"; color: Theme.textOnAccent }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: I18n.t("video_cant_play") + I18n.refresh
                font: TextStyles.medium(Theme.fontCaption); color: Theme.textOnAccent
            }
            Text {
                objectName: "inlineVideoOpenElsewhere"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: video.canOpenElsewhere
                text: I18n.t("video_open_elsewhere") + I18n.refresh
                font: TextStyles.bold(Theme.fontCaption); color: Theme.textOnAccent
                Accessible.role: Accessible.Button
                Accessible.name: text
                Accessible.onPressAction: video.openElsewhere()
                MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: video.openElsewhere() }
            }
        }
        LoadingIndicatorWidget {
            objectName: "inlineVideoLoading"
            anchors.centerIn: parent
            color: Theme.textOnAccent
            visible: !video.failed && video.loading
        }
        // Lets taps through to the area under it.
        RoundBadge {
            objectName: "inlineVideoPlayBadge"
            anchors.centerIn: parent
            visible: !video.failed && !video.loading && !video.playing
            icon: "voicePlay"
        }
        RoundBadge {
            objectName: "inlineVideoMaximise"
            anchors { top: parent.top; right: parent.right; margins: 8 }
            width: 32; height: 32
            icon: "expand"; iconSize: 16
            Accessible.role: Accessible.Button
            Accessible.name: I18n.t("video_full_screen") + I18n.refresh
            Accessible.onPressAction: video.maximise()
            ToolTip.visible: maximiseArea.containsMouse
            ToolTip.text: I18n.t("video_full_screen") + I18n.refresh
            // Takes the press itself, so the frame under it neither plays nor pauses.
            MouseArea {
                id: maximiseArea
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: video.maximise()
            }
        }
        Rectangle {
            objectName: "inlineVideoBar"
            visible: video.ready
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: 44
            gradient: Gradient {
                GradientStop { position: 0; color: Theme.transparent }
                GradientStop { position: 1; color: Theme.videoShade }
            }
            Text {
                textFormat: Text.PlainText
                objectName: "inlineVideoTime"
                x: 10; y: 6
                text: video.timeText
                font: TextStyles.medium(Theme.fontCaption); color: Theme.textOnAccent
            }
            Item {
                objectName: "inlineVideoProgress"
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 10; bottomMargin: 4 }
                height: 14
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width; height: 3; radius: 1.5
                    color: Theme.videoTrack
                    Rectangle {
                        width: parent.width * Math.max(0, Math.min(1, video.buffered))
                        height: parent.height; radius: 1.5
                        color: Theme.videoTrack
                    }
                    Rectangle {
                        width: video.duration > 0 ? parent.width * Math.min(1, video.position / video.duration) : 0
                        height: parent.height; radius: 1.5
                        color: Theme.textOnAccent
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    onPressed: (mouse) => video.seekToFraction(mouse.x / width)
                    onPositionChanged: (mouse) => { if (pressed) video.seekToFraction(mouse.x / width) }
                }
            }
        }
    }
    MessageMeta {
        anchors.right: bubble.isSentByMe ? parent.right : undefined
        metadata: bubble.row ? bubble.row.metadata : ({})
        timeText: bubble.row ? bubble.row.timeText : ""
        isSentByMe: bubble.isSentByMe
        status: bubble.row ? bubble.row.status : ""
    }
}
