import QtQuick
import Tarvo.UiKit
import Tarvo.ChatKit
// A voice message in the list: its player row (generated bars, 140 wide) with the message's meta
// line under it, in a bubble on the sender's side.
ChatBubble {
    id: bubble
    objectName: "voiceBubble"
    property var row: null
    property var chat
    property var player: null
    isSentByMe: row ? row.isMine : false
    showTail: false
    Column {
        spacing: 2
        VoicePlayerRow {
            player: bubble.player
            voiceId: bubble.row ? bubble.row.rowId : ""
            source: bubble.row ? bubble.row.source : ""
            waveformWidth: 140
        }
        MessageMeta {
            anchors.right: parent.right
            metadata: bubble.row ? bubble.row.metadata : ({})
            timeText: bubble.row ? bubble.row.timeText : ""
            isSentByMe: bubble.isSentByMe
            status: bubble.row ? bubble.row.status : ""
        }
    }
}
