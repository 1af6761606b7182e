import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Call
// The call's status line: connecting, calling, else the time since the answer and, above two
// people, how many are in; read again every second.
Text {
    id: status
    textFormat: Text.PlainText
    objectName: "callStatusText"
    property CallLiveKitController controller: null
    property real fontSize: 13
    property int tick: 0
    // Read so that the line follows each of them, and the clock.
    readonly property var inputs: [tick, I18n.refresh, controller ? controller.connecting : false,
        controller ? controller.isRinging : false, controller ? controller.answeredAtMs : 0,
        controller ? controller.peopleCount : 0, controller ? controller.hasCall : false]
    text: inputs.length > 0 ? CallLayout.status(controller) : ""
    color: Theme.textOnAccent
    opacity: 0.8
    font.pixelSize: fontSize
    elide: Text.ElideRight
    maximumLineCount: 1
    Timer { interval: 1000; repeat: true; running: true; onTriggered: status.tick++ }
}
