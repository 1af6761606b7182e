import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Call
// The call's header: the transcription mark while a transcriber listens, then the title above the
// status. As narrow as it can be, never wider than `room`; title and status share what the mark
// leaves. The call page's top bar and the full-window share view both show it.
Item {
    id: header
    property CallLiveKitController controller: null
    property string title
    property real room: 400
    property real titleSize: Theme.fontSubtitle
    property real statusSize: 13
    readonly property real markWidth: transcribing.visible ? transcribing.width + 10 : 0
    width: markWidth + titleColumn.width
    height: Math.max(transcribing.height, titleColumn.height)
    CallTranscribingIndicator {
        id: transcribing
        anchors.verticalCenter: parent.verticalCenter
        visible: header.controller !== null && header.controller.transcriberPresent
        size: 13
        level: header.controller ? header.controller.voiceLevel : 0
    }
    // As wide as the wider of the two texts, never wider than the room left (their own widths
    // follow the column, so the column reads theirs through their natural widths).
    Column {
        id: titleColumn
        x: header.markWidth
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(0, Math.min(Math.max(titleText.implicitWidth, statusText.implicitWidth),
                                    header.room - header.markWidth))
        spacing: 2
        Text {
            id: titleText
            textFormat: Text.PlainText
            objectName: "callTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, parent.width)
            text: I18n.t(header.title) + I18n.refresh
            color: Theme.textOnAccent
            font.pixelSize: header.titleSize
            font.weight: Font.DemiBold
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        CallStatusText {
            id: statusText
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, parent.width)
            controller: header.controller
            fontSize: header.statusSize
        }
    }
}
