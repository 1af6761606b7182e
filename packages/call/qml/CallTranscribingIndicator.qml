import QtQuick
import Tarvo.Localization
import Tarvo.Call
// The mark that says the call is being transcribed: five red bars in a pale red pill that idle on
// their own and rise with the loudest voice in the room. It moves at every frame while shown.
Rectangle {
    id: mark
    objectName: "callTranscribingIndicator"
    property real size: 13
    // The current voice level, 0 to 1.
    property real level: 0
    property real phase: 0
    property real smoothed: 0
    radius: 999
    color: Qt.rgba(CallLayout.transcribingColor.r, CallLayout.transcribingColor.g, CallLayout.transcribingColor.b, 0.16)
    width: bars.width + 1.2 * size
    height: bars.height + 0.6 * size
    Accessible.role: Accessible.Indicator
    Accessible.name: I18n.t("call_transcribing") + I18n.refresh

    FrameAnimation {
        running: mark.visible
        onTriggered: {
            const next = CallLayout.transcriptionStep(mark.phase, mark.smoothed, mark.level, frameTime)
            mark.phase = next[0]
            mark.smoothed = next[1]
        }
    }
    Row {
        id: bars
        anchors.centerIn: parent
        height: 1.5 * mark.size
        spacing: 0.16 * mark.size
        Repeater {
            model: 5
            Rectangle {
                required property int index
                objectName: "callTranscribingBar"
                anchors.verticalCenter: parent.verticalCenter
                width: 0.13 * mark.size
                height: 1.5 * mark.size * CallLayout.transcriptionBar(index, mark.phase, mark.smoothed)
                radius: mark.size
                color: CallLayout.transcribingColor
            }
        }
    }
}
