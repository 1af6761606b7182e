import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Call
// The control bar: microphone (with its devices; not on a second device), camera, screen share and
// hang up.
Row {
    id: controls
    objectName: "callControls"
    property CallLiveKitController controller: null
    property var hangUpAction: null
    readonly property bool live: controller !== null && controller.connected
    spacing: 16

    CallMicrophoneButton { visible: !controls.controller || !controls.controller.companion; controller: controls.controller }
    RoomRoundButton {
        objectName: "callCameraButton"
        look: controls.controller && controls.controller.cameraOn ? "active" : "plain"
        icon: controls.controller && controls.controller.cameraOn ? "video" : "videoOff"
        label: controls.controller && controls.controller.cameraOn ? "call_camera_off" : "call_camera_on"
        dimmed: !controls.live
        onClicked: if (controls.live) controls.controller.toggleCameraFromUi()
    }
    RoomRoundButton {
        objectName: "callShareButton"
        readonly property bool sharing: controls.controller !== null && controls.controller.screenSharing
        icon: sharing ? "screenShareOff" : "screenShare"
        label: sharing ? "call_stop_sharing" : "call_share_screen"
        background: sharing ? Theme.accent : undefined
        foreground: sharing ? Theme.textOnAccent : undefined
        dimmed: !controls.live
        onClicked: if (controls.live) controls.controller.shareScreenFromUi()
    }
    RoomRoundButton {
        objectName: "callHangUpButton"
        look: "danger"
        kitIcon: "callEnd"
        label: "call_hang_up"
        onClicked: if (controls.hangUpAction) controls.hangUpAction()
    }
}
