import QtQuick
import QtMultimedia
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
// The camera's picture over the whole page, a shutter button and a close button: one photo is
// saved to `target` and the page closes with its path; closing it closes with nothing.
Rectangle {
    id: page
    objectName: "cameraCapturePage"
    property string target
    property string routeName
    property bool capturing: false
    color: Theme.cameraBackdrop
    focus: true
    Keys.onEscapePressed: Router.pop("")

    CaptureSession {
        camera: Camera { id: camera; active: true }
        imageCapture: ImageCapture {
            id: capture
            onImageSaved: (requestId, path) => Router.pop(path)
            onErrorOccurred: (requestId, error, message) => {
                page.capturing = false
                Router.snackBar("camera_failed", true, false, "")
            }
        }
        videoOutput: viewfinder
    }
    VideoOutput {
        id: viewfinder
        anchors.fill: parent
        fillMode: VideoOutput.PreserveAspectFit
    }
    Text {
        anchors.centerIn: parent
        visible: camera.error !== Camera.NoError
        text: I18n.t("camera_failed") + I18n.refresh
        font: TextStyles.medium(15); color: Theme.textOnAccent
    }
    Rectangle {
        objectName: "cameraClose"
        anchors { left: parent.left; top: parent.top; margins: 16 }
        width: 40; height: 40; radius: 20; color: Theme.imageShade
        Accessible.role: Accessible.Button
        Accessible.name: I18n.t("close") + I18n.refresh
        Accessible.onPressAction: Router.pop("")
        AppIcon { anchors.centerIn: parent; width: 18; height: 18; name: "closeThin"; color: Theme.textOnAccent }
        MouseArea { anchors.fill: parent; onClicked: Router.pop("") }
    }
    Rectangle {
        objectName: "cameraShutter"
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 32 }
        width: 68; height: 68; radius: 34
        color: Theme.textOnAccent; opacity: capture.readyForCapture && !page.capturing ? 1 : 0.5
        border.color: Theme.imageShade; border.width: 4
        Accessible.role: Accessible.Button
        Accessible.name: I18n.t("open_camera") + I18n.refresh
        function shoot() {
            if (!capture.readyForCapture || page.capturing) return
            page.capturing = true
            capture.captureToFile(page.target)
        }
        Accessible.onPressAction: shoot()
        MouseArea { anchors.fill: parent; onClicked: parent.shoot() }
    }
}
