import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Call
// The control bar: microphone (with its devices; not on a second device), camera, screen share,
// transcription (while connected) and hang up, in one row.
Row {
    id: controls
    objectName: "callControls"
    property CallLiveKitController controller: null
    property var hangUpAction: null
    readonly property bool live: controller !== null && controller.connected
    // The buttons take the call's looks at once when the page is handed its call, and fade only
    // on the changes after that: a microphone already open would otherwise fade in from the
    // closed look, its white icon on a white disc.
    property bool settled: false
    onControllerChanged: if (controller !== null && !settled) settle.start()
    Timer { id: settle; interval: 0; onTriggered: controls.settled = true }
    Component.onCompleted: if (controller !== null) settled = true
    spacing: 16
    // Scaled down as a whole, about its bottom edge, when the window is too narrow for it.
    transformOrigin: Item.Bottom
    scale: parent && implicitWidth > 0 ? Math.min(1, (parent.width - 24) / implicitWidth) : 1

    CallMicrophoneButton { visible: !controls.controller || !controls.controller.companion; controller: controls.controller; fades: controls.settled }
    RoomRoundButton {
        objectName: "callCameraButton"
        onDark: true
        fades: controls.settled
        // Highlighted while the camera is off, as the microphone is while muted.
        highlighted: !(controls.controller && controls.controller.cameraOn)
        icon: controls.controller && controls.controller.cameraOn ? "video" : "videoOff"
        label: controls.controller && controls.controller.cameraOn ? "call_camera_off" : "call_camera_on"
        dimmed: !controls.live
        onClicked: if (controls.live) controls.controller.toggleCameraFromUi()
    }
    RoomRoundButton {
        objectName: "callShareButton"
        fades: controls.settled
        readonly property bool sharing: controls.controller !== null && controls.controller.screenSharing
        icon: sharing ? "screenShareOff" : "screenShare"
        label: sharing ? "call_stop_sharing" : "call_share_screen"
        background: sharing ? Theme.accent : undefined
        foreground: sharing ? Theme.textOnAccent : undefined
        dimmed: !controls.live
        onClicked: if (controls.live) controls.controller.shareScreenFromUi()
    }
    RoomRoundButton {
        objectName: "callTranscriptionButton"
        visible: controls.live
        readonly property bool on: controls.controller !== null && controls.controller.transcriptionOn
        readonly property bool can: controls.controller !== null && controls.controller.canToggleTranscription
        readonly property bool busy: controls.controller !== null && controls.controller.transcriptionBusy
        onDark: true; highlighted: false
        icon: on ? "captions" : "captionsOff"
        label: !can ? "call_transcription_started_by_other"
                    : on ? "call_stop_transcription" : "call_start_transcription"
        background: on ? Theme.danger : undefined
        foreground: on ? Theme.textOnAccent : undefined
        opacity: busy || !can ? 0.5 : 1
        onClicked: if (can && !busy) controls.controller.toggleTranscriptionFromUi()
    }
    RoomRoundButton {
        objectName: "callHangUpButton"
        size: 64
        onDark: true; highlighted: false; background: Theme.danger; foreground: Theme.textOnAccent
        kitIcon: "callEnd"
        label: "call_hang_up"
        onClicked: if (controls.hangUpAction) controls.hangUpAction()
    }
}
