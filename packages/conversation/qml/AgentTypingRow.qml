import QtQuick
import Tarvo.UiKit
import Tarvo.ChatKit
// The agent at work: the typing dots in a received bubble and, beside them, the last line of its
// narration in small grey italics.
Row {
    id: typing
    objectName: "agentTypingRow"
    property var agent: null
    property string text
    property bool desktop: false
    property bool joinedAbove: false
    property real maxWidth: 400
    readonly property string line: agent ? agent.typingLine(text) : ""
    spacing: 8
    ChatBubble {
        isSentByMe: false
        showTail: !typing.desktop
        joinsPrevious: typing.joinedAbove
        joinsNext: false
        AgentTypingDots { agent: typing.agent; height: 12 }
    }
    Text {
        textFormat: Text.PlainText
        objectName: "agentNarration"
        visible: typing.line.length > 0
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, typing.maxWidth - 80)
        text: typing.line
        font.pixelSize: Theme.fontCaption; font.italic: true
        color: Theme.textSecondary
        wrapMode: Text.Wrap; maximumLineCount: 2; elide: Text.ElideRight
    }
}
