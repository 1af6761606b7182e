import QtQuick
import Tarvo.UiKit
// The line under a message: pin and pencil marks, the time, and for the member's own messages the
// delivery mark (a clock while sending, an exclamation in a circle on failure, one check when
// delivered, two when seen). A mark not shown names no icon, so the many rows without it load none.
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
    // The delivery mark, one icon of the set tinted like the line (the seen mark in its own
    // colour, a failure in the danger colour).
    AppIcon {
        readonly property string kind: meta.status === "sending" || meta.status === "error" || meta.status === "seen" ? meta.status : "sent"
        readonly property real side: kind === "sending" ? 13 : (kind === "error" ? 14 : 16)
        objectName: "metaStatus_" + meta.status
        visible: meta.isSentByMe
        anchors.verticalCenter: parent.verticalCenter
        width: ScreenUtil.r(side); height: width
        name: !visible ? "" : kind === "sending" ? "clockIcon" : kind === "error" ? "errorCircle"
                           : kind === "seen" ? "seenAllIcon" : "expandedCheckmark"
        color: kind === "error" ? Theme.danger : kind === "seen" && !meta.colorGiven ? Theme.accent : meta.color
    }
}
