import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Call
// The microphone toggle with its device menu: the round button flips the microphone; the small
// arrow beside it lists the microphones and then the speakers (one per name), each section under
// its header, the device in use ticked and not pickable again.
Item {
    id: mic
    property CallLiveKitController controller: null
    property int size: 56
    property bool fades: true
    width: button.width + (menuButton.visible ? menuButton.width - 10 : 0); height: size
    readonly property bool on: controller !== null && controller.microphoneOn

    RoomRoundButton {
        id: button
        objectName: "callMicrophoneButton"
        size: mic.size
        onDark: true
        fades: mic.fades
        highlighted: !mic.on
        icon: mic.on ? "mic" : "micOff"
        label: mic.on ? "call_mute" : "call_unmute"
        dimmed: mic.controller === null || !mic.controller.connected
        onClicked: if (mic.controller && mic.controller.connected) mic.controller.toggleMicrophoneFromUi()
    }
    DesktopPopupMenu {
        id: menuButton
        objectName: "callMicrophoneMenu"
        readonly property var microphones: mic.controller ? mic.controller.microphones : []
        readonly property var speakers: mic.controller ? mic.controller.speakers : []
        visible: microphones.length > 0 || speakers.length > 0
        x: button.width - 10; y: mic.size - height
        cardWidth: 260
        items: {
            const c = mic.controller
            if (!c) return []
            const rows = (devices, chosenId, pick) => devices.map(d => ({
                leading: d.deviceId === chosenId ? "expandedCheckmark" : "",
                label: d.label.trim().length > 0 ? d.label : I18n.t("call_audio_other"),
                enabled: d.deviceId !== chosenId,
                onTap: () => pick(d.deviceId) }))
            let all = []
            if (microphones.length > 0)
                all = all.concat([{ header: true, label: I18n.t("call_audio_microphone") }],
                                 rows(microphones, c.microphoneId, id => c.selectMicrophoneFromUi(id)))
            if (microphones.length > 0 && speakers.length > 0) all.push({ divider: true })
            if (speakers.length > 0)
                all = all.concat([{ header: true, label: I18n.t("call_audio_speaker") }],
                                 rows(speakers, c.speakerId, id => c.selectSpeakerFromUi(id)))
            return all
        }
        anchor: Component {
            Rectangle {
                property bool menuOpen: false
                property var toggle: null
                objectName: "callMicrophoneMenuButton"
                implicitWidth: 22; implicitHeight: 22; radius: 11
                color: Theme.videoShade
                border.color: Theme.glassBorder
                Text { anchors.centerIn: parent; text: "\u25be"; color: Theme.textOnAccent; font.pixelSize: 12 }
                MouseArea { anchors.fill: parent; onClicked: if (parent.toggle) parent.toggle() }
            }
        }
    }
}
