import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.MediaBridge
import Tarvo.Call
// One participant's shared screen over the whole window, fitted without cropping, with who shares
// it, the page's header row (the transcription mark, the call's title and status), and the control
// bar. Escape, a double tap or the close button
// leave; so does the share ending. The view asks to leave only once.
Rectangle {
    id: view
    objectName: "callScreenShareView"
    property CallLiveKitController controller: null
    // The participant's row (none when they left the call).
    property var participant: null
    property string name
    property string title
    property var exitAction: null
    property var hangUpAction: null
    property bool leaving: false
    color: Theme.videoBackground
    focus: true
    Keys.onEscapePressed: leave()

    readonly property bool shows: participant !== null && participant !== undefined && participant.hasScreenShare === true
    function leave() {
        if (leaving) return
        leaving = true
        Qt.callLater(() => { if (view.exitAction) view.exitAction() })
    }
    onShowsChanged: if (!shows) leave()
    // The page may hand over its participant a moment after the view is made (both follow the
    // sid it stores): whether there is a share to show is decided once the bindings have settled.
    Component.onCompleted: {
        forceActiveFocus()
        Qt.callLater(() => { if (!view.shows) view.leave() })
    }

    RTCVideoView {
        objectName: "callSharedScreen"
        anchors.fill: parent
        visible: view.shows
        renderer: view.shows && view.controller ? view.controller.videoRenderer(view.participant.videoTrackSid) : null
        objectFit: RTCVideoRenderer.RTCVideoViewObjectFitContain
        mirror: false
        TapHandler { onDoubleTapped: view.leave() }
    }
    CallVideoViewport {
        anchors.fill: parent
        visible: view.shows
        controller: view.controller
        trackSid: view.shows ? view.participant.videoTrackSid : ""
    }
    Row {
        id: strip
        visible: view.shows
        x: 16; y: 12
        width: parent.width - 32; height: 44
        spacing: 12
        readonly property real side: (width - closeButton.width - 2 * spacing) / 3
        Rectangle {
            width: strip.side; height: 36; radius: 18
            anchors.verticalCenter: parent.verticalCenter
            color: Theme.videoShade
            Row {
                x: 12; anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 24
                spacing: 8
                LucideIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: view.shows && view.participant.muted === true ? "micOff" : "screenShare"
                    size: 16; color: Theme.textOnAccent
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "callSharingLabel"
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 24
                    text: I18n.ta("call_sharing_screen", [view.name]) + I18n.refresh
                    color: Theme.textOnAccent
                    font.pixelSize: Theme.fontSmall
                    elide: Text.ElideRight
                }
            }
        }
        Rectangle {
            width: 2 * strip.side; height: 44; radius: 22
            anchors.verticalCenter: parent.verticalCenter
            color: Theme.videoShade
            CallHeaderRow {
                objectName: "callShareHeader"
                anchors.centerIn: parent
                room: parent.width - 24
                controller: view.controller
                title: view.title
                titleSize: Theme.fontBody
                statusSize: 12
            }
        }
        RoomRoundButton {
            id: closeButton
            objectName: "callExitFullScreen"
            anchors.verticalCenter: parent.verticalCenter
            size: 44; onDark: true; highlighted: false; kitIcon: "collapse"
            label: "call_exit_full_screen"
            onClicked: view.leave()
        }
    }
    CallControls {
        visible: view.shows
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom; anchors.bottomMargin: 24
        controller: view.controller
        hangUpAction: view.hangUpAction
    }
}
