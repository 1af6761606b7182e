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
    signal done()

    ScannerCorners {
        objectName: "scannerCorners"
        anchors.fill: parent
        frameWidth: parent.width * 0.8
        frameHeight: parent.height * 0.8
        thickness: ScreenUtil.r(2)
        sideSpan: overlay.screenWidth / 6
        topSpan: overlay.screenWidth / 6
        scale_: ScreenUtil.r(1)
    }
    Rectangle {
        id: line
        objectName: "horizontalScanLine"
        visible: overlay.scanning
        width: overlay.width * 0.7; height: ScreenUtil.r(2)
        x: (overlay.width - width) / 2
        color: Theme.alert
        SequentialAnimation on y {
            running: overlay.scanning && overlay.height > 0; loops: Animation.Infinite
            NumberAnimation { from: overlay.height * 0.15; to: overlay.height - overlay.screenWidth / 6; duration: 2000 }
            NumberAnimation { from: overlay.height - overlay.screenWidth / 6; to: overlay.height * 0.15; duration: 2000 }
        }
    }
    Rectangle {
        objectName: "verticalScanBar"
        visible: !overlay.scanning
        y: overlay.height * 0.15
        width: ScreenUtil.r(2); height: overlay.height * 0.7; radius: 4
        color: Theme.successTint   // the lightest shade of the primary green
        NumberAnimation on x {
            running: !overlay.scanning && overlay.width > 0
            from: overlay.width * 0.15; to: overlay.width - overlay.screenWidth / 6; duration: 2000
            onFinished: overlay.done()
        }
    }
}
