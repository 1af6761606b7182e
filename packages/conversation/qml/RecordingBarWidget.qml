import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.ChatKit
import Tarvo.Conversation
// The composer while a voice message records: a button that throws it away, a blinking dot, the
// elapsed time (m:ss) and the live waveform of the last 12 s of input levels.
Item {
    id: bar
    objectName: "recordingBar"
    property real elapsedMs: 0
    property real level: 0
    property var cancelAction: null
    height: 40
    Accessible.role: Accessible.StaticText
    Accessible.name: I18n.t("voice") + " " + timeText.text + I18n.refresh
    function format(ms) {
        const seconds = Math.floor(ms / 1000)
        const rest = seconds % 60
        return Math.floor(seconds / 60) + ":" + (rest < 10 ? "0" : "") + rest
    }
    RoundButtonItem {
        id: cancel
        objectName: "recordingCancel"
        anchors.verticalCenter: parent.verticalCenter
        iconName: "composerTrash"
        fill: Theme.contrastFill
        tip: I18n.t("delete") + I18n.refresh
        action: () => { if (bar.cancelAction) bar.cancelAction() }
    }
    Rectangle {
        id: dot
        objectName: "recordingDot"
        x: cancel.width + 12
        anchors.verticalCenter: parent.verticalCenter
        width: 10; height: 10; radius: 5
        color: Theme.danger
        // Fades from a quarter to full and back every 1.4 s.
        SequentialAnimation on opacity {
            loops: Animation.Infinite
            NumberAnimation { from: 0.25; to: 1; duration: 700 }
            NumberAnimation { from: 1; to: 0.25; duration: 700 }
        }
    }
    Text {
        id: timeText
        textFormat: Text.PlainText
        objectName: "recordingElapsed"
        anchors.left: dot.right; anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: bar.format(bar.elapsedMs)
        font: TextStyles.medium(Theme.fontBody)
        color: Theme.textPrimary
    }
    Item {
        id: wave
        objectName: "recordingWaveform"
        anchors.left: timeText.right; anchors.leftMargin: 16
        anchors.right: parent.right; anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        height: 24
        VoiceLevelHistory {
            id: history
            width: wave.width
            level: bar.level
            elapsedMs: bar.elapsedMs
        }
        Repeater {
            model: history.barCount
            Rectangle {
                required property int index
                readonly property bool filled: index < history.shown.length
                x: index * (3 + history.gap)
                width: 3; radius: 1.5
                height: (filled ? history.shown[index] : 0.12) * wave.height
                anchors.verticalCenter: parent.verticalCenter
                color: filled ? Theme.accent : Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.3)
            }
        }
    }
}
