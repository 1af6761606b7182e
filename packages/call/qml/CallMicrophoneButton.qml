import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Call
// The microphone toggle with its device menu: the round button flips the microphone; the small
// arrow beside it lists the microphones (one per name) with the chosen one ticked.
Item {
    id: mic
    property CallLiveKitController controller: null
    property int size: 56
    width: button.width + (menuButton.visible ? menuButton.width - 10 : 0); height: size
    readonly property bool on: controller !== null && controller.microphoneOn

    RoomRoundButton {
        id: button
        objectName: "callMicrophoneButton"
        size: mic.size
        look: mic.on ? "plain" : "active"
        icon: mic.on ? "mic" : "micOff"
        label: mic.on ? "call_mute" : "call_unmute"
        dimmed: mic.controller === null || !mic.controller.connected
        onClicked: if (mic.controller && mic.controller.connected) mic.controller.toggleMicrophoneFromUi()
    }
    DesktopPopupMenu {
        id: menuButton
        objectName: "callMicrophoneMenu"
        visible: mic.controller !== null && mic.controller.microphones.length > 1
        x: button.width - 10; y: mic.size - height
        cardWidth: 260
        items: mic.controller ? mic.controller.microphones.map(d => ({
            leading: d.deviceId === mic.controller.microphoneId ? "expandedCheckmark" : "",
            label: d.label.length > 0 ? d.label : I18n.t("call_microphone_default"),
            onTap: () => mic.controller.selectMicrophoneFromUi(d.deviceId) })) : []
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
