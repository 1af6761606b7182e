import QtQuick
import QtQuick.Dialogs
import Tarvo.UiKit
import Tarvo.Localization
// The scanner view: the camera picture (or, with no camera, a note and a button to pick a picture
// of the code) under the corner frame and the moving scan line. A code seen starts a 2 s sweep;
// at its end the last code seen goes to `onResult`. A code that `accepts` (when given) refuses is
// reported on the view as not usable here and never handed on.
Item {
    id: scanner
    objectName: "codeScanner"
    property var onResult: null
    property var accepts: null
    property var onCameraError: null
    property bool cameraAvailable: fileReader.cameraAvailable
    property bool scanned: false
    property string code: ""
    property string notice: ""     // translation key of a note under the frame, or empty

    function scan(text) {
        if (text === undefined || text === null) return
        code = text
        if (!scanned) scanned = true    // a code during the sweep replaces the code, the sweep goes on
    }
    function sweepDone() {
        if (code.length > 0) {
            if (accepts && !accepts(code)) notice = "scan_unexpected_code"
            else { notice = ""; if (onResult) onResult(code) }
        }
        scanned = false
    }

    Rectangle {
        id: box
        anchors.fill: parent
        radius: ScreenUtil.r(12)
        color: Theme.cameraBackdrop
        clip: true
        Loader {
            id: camera
            anchors.fill: parent
            active: scanner.cameraAvailable
            source: "QrScannerWidget.qml"
            onLoaded: {
                item.scan.connect(scanner.scan)
                item.failed.connect(() => { if (scanner.onCameraError) scanner.onCameraError() })
            }
        }
        Column {
            objectName: "scannerNoCamera"
            visible: !scanner.cameraAvailable
            anchors.centerIn: parent
            width: parent.width - 48
            spacing: 14
            Text {
                objectName: "scannerNoCameraText"
                width: parent.width
                text: I18n.t("scan_no_camera") + I18n.refresh
                font: TextStyles.medium(Theme.fontSubtitle); color: Theme.textOnAccent
                horizontalAlignment: Text.AlignHCenter; wrapMode: Text.Wrap
            }
            Rectangle {
                objectName: "scannerPickImage"
                anchors.horizontalCenter: parent.horizontalCenter
                width: pickLabel.implicitWidth + 32; height: 40; radius: 20
                color: Theme.accentMiniApp
                Accessible.role: Accessible.Button
                Accessible.name: pickLabel.text
                Accessible.onPressAction: picker.open()
                Text { id: pickLabel; anchors.centerIn: parent; text: I18n.t("scan_pick_image") + I18n.refresh; font: TextStyles.medium(Theme.fontBody); color: Theme.textOnAccent }
                MouseArea { anchors.fill: parent; onClicked: picker.open() }
            }
        }
        ScannerOverlay {
            id: overlay
            anchors.fill: parent
            scanning: !scanner.scanned
            onDone: scanner.sweepDone()
        }
    }
    Text {
        textFormat: Text.PlainText
        objectName: "scannerNotice"
        visible: scanner.notice.length > 0
        anchors.bottom: box.bottom; anchors.bottomMargin: 12
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 32
        horizontalAlignment: Text.AlignHCenter; wrapMode: Text.Wrap
        text: scanner.notice.length > 0 ? I18n.t(scanner.notice) + I18n.refresh : ""
        font: TextStyles.medium(Theme.fontBody); color: Theme.dangerOnDark
    }
    CodeReader {
        id: fileReader
        onDetected: function(text) { scanner.scan(text) }
        onNothingFound: scanner.notice = "scan_no_code_found"
    }
    // Reads a picture file as if the camera had seen it.
    function readFile(url) { notice = ""; fileReader.readFile(url) }
    FileDialog {
        id: picker
        // Made before the scanner is in a window; without one the dialog refuses to open.
        parentWindow: scanner.Window.window
        nameFilters: ["Pictures (*.png *.jpg *.jpeg *.bmp *.gif *.webp)"]
        onAccepted: scanner.readFile(selectedFile)
    }
}
