import QtQuick
import QtMultimedia
import Tarvo.UiKit
// The live camera picture, scaled to cover its box, read for codes a few times a second. Loaded
// only where a camera exists; the camera stops when the view goes away.
Item {
    id: view
    objectName: "qrScannerCamera"
    signal scan(var text)
    signal failed()
    Camera {
        id: camera
        active: true
        onErrorOccurred: function(error, message) { if (error !== Camera.NoError) view.failed() }
    }
    CaptureSession { camera: camera; videoOutput: output }
    VideoOutput { id: output; anchors.fill: parent; fillMode: VideoOutput.PreserveAspectCrop }
    // The software renderer draws nothing of a VideoOutput: the frames are drawn on the CPU there.
    Loader {
        anchors.fill: parent
        active: view.GraphicsInfo.api === GraphicsInfo.Software
        sourceComponent: VideoFramePicture { objectName: "qrScannerFrames"; videoSink: output.videoSink }
    }
    CodeReader {
        videoSink: output.videoSink
        onDetected: function(text) { view.scan(text) }
    }
    Component.onDestruction: camera.active = false
}
