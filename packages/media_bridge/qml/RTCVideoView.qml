import QtQuick
import QtMultimedia
import Tarvo.UiKit
import Tarvo.MediaBridge
// A renderer's picture in the view's box: the picture keeps the video's aspect ratio (turned by its
// rotation) and is fitted whole (contain) or filling the box (cover), what overflows clipped, and
// flipped left to right when mirrored. Without a texture or a stream the box stays empty.
Item {
    id: view
    property RTCVideoRenderer renderer: null
    property int objectFit: RTCVideoRenderer.RTCVideoViewObjectFitContain
    property bool mirror: false
    clip: true

    readonly property real pictureWidth: height * (renderer ? renderer.aspectRatio : 1)
    readonly property real fitScale: {
        if (pictureWidth <= 0 || height <= 0) return 1
        const across = width / pictureWidth
        return objectFit === RTCVideoRenderer.RTCVideoViewObjectFitCover ? Math.max(across, 1)
                                                                         : Math.min(across, 1)
    }

    Item {
        id: picture
        objectName: "rtcVideoPicture"
        anchors.centerIn: parent
        width: view.pictureWidth * view.fitScale
        height: view.height * view.fitScale
        visible: view.renderer !== null && view.renderer.hasPicture
        transform: Scale { origin.x: picture.width / 2; xScale: view.mirror ? -1 : 1 }

        VideoOutput {
            id: output
            anchors.fill: parent
            fillMode: VideoOutput.Stretch
            VideoSinkRelay { source: view.renderer ? view.renderer.videoSink : null; target: output.videoSink }
        }
        // The software renderer draws nothing of a VideoOutput: the frames are drawn on the CPU there.
        Loader {
            anchors.fill: parent
            active: view.GraphicsInfo.api === GraphicsInfo.Software
            sourceComponent: VideoFramePicture {
                objectName: "rtcVideoFrames"
                videoSink: view.renderer ? view.renderer.videoSink : null
            }
        }
    }
}
