import QtQuick
import Tarvo.UiKit
// The overlay over the camera view: the corner brackets and, while scanning, an orange-red line
// moving up and down (2 s each way); once a code was read, a light green bar sweeps across once
// (2 s) and `done` follows.
Item {
    id: overlay
    objectName: "scannerOverlay"
    property bool scanning: true
    property real screenWidth: width
    // The stroke of the frame, of the line and of the sweep.
    readonly property real thickness: ScreenUtil.h(2)
    signal done()

    ScannerCorners {
        objectName: "scannerCorners"
        anchors.fill: parent
        frameWidth: parent.width * 0.8
        frameHeight: parent.height * 0.8
        thickness: overlay.thickness
        sideSpan: overlay.screenWidth / 6
        topSpan: overlay.screenWidth / 6
        scale_: ScreenUtil.r(1)
    }
    // The line and the sweep run on a share of their way (0 to 1), so that both follow the box
    // when it changes size while they move.
    Rectangle {
        id: line
        objectName: "horizontalScanLine"
        property real travel
        readonly property real start: overlay.height * 0.15
        readonly property real end: overlay.height - overlay.screenWidth / 6
        visible: overlay.scanning
        width: overlay.width * 0.7; height: overlay.thickness
        x: (overlay.width - width) / 2
        y: start + (end - start) * travel
        color: Theme.alert
        SequentialAnimation on travel {
            running: overlay.scanning; loops: Animation.Infinite
            NumberAnimation { from: 0; to: 1; duration: 2000 }
            NumberAnimation { from: 1; to: 0; duration: 2000 }
        }
    }
    Rectangle {
        objectName: "verticalScanBar"
        property real travel
        readonly property real start: overlay.width * 0.15
        readonly property real end: overlay.width - overlay.screenWidth / 6
        visible: !overlay.scanning
        x: start + (end - start) * travel
        y: overlay.height * 0.15
        width: overlay.thickness; height: overlay.height * 0.7; radius: 4
        color: Theme.successTint   // the lightest shade of the primary green
        NumberAnimation on travel {
            running: !overlay.scanning
            from: 0; to: 1; duration: 2000
            onFinished: overlay.done()
        }
    }
}
