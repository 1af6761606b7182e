import QtQuick
import Tarvo.UiKit
// The line under a message: pin and pencil marks, the time, and for the member's own messages the
// delivery mark (a clock while sending, a warning on failure, one check when delivered, two when
// seen). A mark not shown names no icon, so the many rows without it load none.
Row {
    id: meta
    objectName: "messageMeta"
    property var metadata: ({})
    property string timeText
    property bool isSentByMe: false
    property string status
    property color color: Qt.rgba(Theme.chatText.r, Theme.chatText.g, Theme.chatText.b, 0.6)
    property bool colorGiven: false
    spacing: 3
    PinIcon { objectName: "metaPinned"; visible: !!meta.metadata && meta.metadata.pinned === true; width: 11; height: 11; color: meta.color; anchors.verticalCenter: parent.verticalCenter }
    AppIcon { objectName: "metaEdited"; visible: !!meta.metadata && meta.metadata.edited === true; width: 11; height: 11; name: visible ? "penIcon" : ""; color: meta.color; anchors.verticalCenter: parent.verticalCenter }
    Text { textFormat: Text.PlainText; objectName: "metaTime"; text: meta.timeText; font.pixelSize: 11; color: meta.color; anchors.verticalCenter: parent.verticalCenter }
    Item {
        objectName: "metaStatus_" + meta.status
        visible: meta.isSentByMe
        width: 16; height: 13
        anchors.verticalCenter: parent.verticalCenter
        AppIcon { visible: meta.status === "sending"; anchors.centerIn: parent; width: 12; height: 12; name: visible ? "clockIcon" : ""; color: meta.color }
        AppIcon { visible: meta.status === "error"; anchors.centerIn: parent; width: 13; height: 13; name: visible ? "warning" : ""; color: Theme.danger }
        Text {
            textFormat: Text.PlainText
            visible: meta.status !== "sending" && meta.status !== "error"
            anchors.centerIn: parent
            text: meta.status === "seen" ? "\u2713\u2713" : "\u2713"
            font.pixelSize: 11; font.letterSpacing: -3
            color: meta.status === "seen" ? (meta.colorGiven ? meta.color : Theme.accent) : meta.color
        }
    }
}
