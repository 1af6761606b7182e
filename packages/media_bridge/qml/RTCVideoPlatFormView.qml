import QtQuick
import Tarvo.MediaBridge
// A stream's video in a native view the host embeds: the view's box is the whole area for cover
// and the video's aspect ratio (turned by its rotation) for contain, fitted, centred, clipped and
// flipped left to right when mirrored. Until the first frame, and while a new source comes, the
// native view is there but kept to a speck. `viewReady` hands over the view's controller; its
// handler sets the source.
Item {
    id: view
    property int objectFit: RTCVideoRenderer.RTCVideoViewObjectFitContain
    property bool mirror: false
    readonly property RTCVideoPlatformViewController controller: nativeState.controller
    readonly property bool showVideo: nativeState.showVideo
    signal viewReady(RTCVideoPlatformViewController controller)
    clip: true

    readonly property bool cover: objectFit === RTCVideoRenderer.RTCVideoViewObjectFitCover
    readonly property real boxWidth: cover ? width : height * (controller ? controller.aspectRatio : 1)
    readonly property real fitScale: {
        if (boxWidth <= 0 || height <= 0) return 1
        const across = width / boxWidth
        return cover ? Math.max(across, 1) : Math.min(across, 1)
    }

    NativeVideoPlayerViewState {
        id: nativeState
        objectName: "rtcPlatformViewBox"
        anchors.centerIn: parent
        width: view.showVideo ? view.boxWidth * view.fitScale : 0.1
        height: view.showVideo ? view.height * view.fitScale : 0.1
        transform: Scale { origin.x: nativeState.width / 2; xScale: view.mirror ? -1 : 1 }
        onViewReady: (controller) => view.viewReady(controller)
    }
}
