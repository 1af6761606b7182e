import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.ChatKit
// The composer while a voice message records: a button that throws it away, the elapsed time
// (m:ss) with a pulsing dot, and the live input level.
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
        x: cancel.width + 12
        anchors.verticalCenter: parent.verticalCenter
        width: 10; height: 10; radius: 5
        color: Theme.danger
        opacity: 0.4 + 0.6 * bar.level
    }
    Text {
        id: timeText
        objectName: "recordingElapsed"
        anchors.left: dot.right; anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: bar.format(bar.elapsedMs)
        font: TextStyles.medium(Theme.fontBody); color: Theme.textPrimary
    }
    Rectangle {
        objectName: "recordingLevelTrack"
        anchors.left: timeText.right; anchors.leftMargin: 16
        anchors.right: parent.right; anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        height: 6; radius: 3
        color: Theme.divider
        Rectangle {
            objectName: "recordingLevel"
            width: parent.width * Math.max(0, Math.min(1, bar.level))
            height: parent.height; radius: 3
            color: Theme.accent
            Behavior on width { NumberAnimation { duration: 90 } }
        }
    }
}
