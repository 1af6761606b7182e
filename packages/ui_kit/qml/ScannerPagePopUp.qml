import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
// The bottom sheet that reads a code: title and close mark, the scanner view, two lines of
// instructions. Each code read goes through the sheet's controller to `onResult`; a code that
// `accepts` refuses is never handed on. A C++ caller gives `resultCallback` (its call() takes the
// code) instead of `onResult`. The busy layer follows "scanQrAuthPendingId". A camera
// failure closes the sheet after 500 ms and shows "try_again_later".
BaseView {
    id: sheet
    objectName: "scannerPagePopUp"
    property string routeName
    property bool inDesktopDialog: false
    property var onResult: null
    property QtObject resultCallback: null
    property var accepts: null
    property bool cameraAvailable: probe.cameraAvailable
    readonly property ScannerController controller: ScannerController {}
    pendingIds: ["scanQrAuthPendingId"]
    implicitWidth: 420; implicitHeight: 640

    function close() { Router.pop() }
    // The camera or its reading failed: the sheet goes away after 500 ms with an error message.
    function cameraFailed() { if (!failure.running) failure.start() }
    function readFile(url) { if (scannerView) scannerView.readFile(url) }
    CodeReader { id: probe }

    Timer {
        id: failure
        interval: 500
        onTriggered: { sheet.close(); Router.snackBar("try_again_later", true, false, "") }
    }

    builder: Component {
        Rectangle {
            color: Theme.surface
            radius: 15
            Column {
                x: 16; y: 16
                width: parent.width - 32
                height: parent.height - 32
                Item {
                    width: parent.width; height: title.implicitHeight
                    Text { id: title; objectName: "scannerTitle"; text: I18n.t("scan_qr_code") + I18n.refresh; font: TextStyles.bold(22); color: Theme.textPrimary }
                    BouncingWidget {
                        objectName: "scannerClose"
                        anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter
                        width: ScreenUtil.h(24); height: width
                        AppIcon { width: ScreenUtil.h(24); height: width; name: "closeSquare"; color: Theme.textQuiet }
                        onPressed: sheet.close()
                    }
                }
                Item { width: 1; height: ScreenUtil.h(12) }
                CodeScannerWidget {
                    id: scanView
                    width: parent.width
                    height: parent.height - y - steps.height
                    accepts: sheet.accepts
                    cameraAvailable: sheet.cameraAvailable
                    onCameraError: () => sheet.cameraFailed()
                    onResult: function(code) {
                        sheet.controller.initResults(code)
                        sheet.controller.showResult(function(value) {
                            if (sheet.onResult) sheet.onResult(value)
                            else if (sheet.resultCallback && value) sheet.resultCallback.call(value)
                        })
                    }
                    Component.onCompleted: sheet.scanViewReady(scanView)
                }
                Column {
                    id: steps
                    width: parent.width
                    Item { width: 1; height: ScreenUtil.h(18) }
                    Text { width: parent.width; text: I18n.t("scan_qr_step_1") + I18n.refresh; font: TextStyles.medium(Theme.fontTitle); color: Theme.textPrimary; horizontalAlignment: Text.AlignHCenter; wrapMode: Text.Wrap }
                    // Lines twice the font size apart, each line's text in the middle of its line.
                    Text {
                        id: stepTwo
                        objectName: "scannerStepTwo"
                        width: parent.width
                        text: I18n.t("scan_qr_step_2") + I18n.refresh
                        font: TextStyles.regular(Theme.fontSubtitle)
                        lineHeightMode: Text.FixedHeight
                        lineHeight: 2 * Theme.fontSubtitle
                        topPadding: Math.max(0, (lineHeight - stepTwoMetrics.height) / 2)
                        color: Theme.textQuiet; horizontalAlignment: Text.AlignHCenter; wrapMode: Text.Wrap
                        FontMetrics { id: stepTwoMetrics; font: stepTwo.font }
                    }
                }
            }
        }
    }
    property Item scannerView: null
    function scanViewReady(view) { scannerView = view }
}
