import QtQuick
import Tarvo.UiKit
import Tarvo.ChatKit
// The agent's answer: Markdown in a received bubble with its time under it (selectable on the
// desktop, where no tail is drawn).
ChatBubble {
    id: answer
    objectName: "agentAnswerBubble"
    property string text
    property string timeText
    property bool desktop: false
    property bool joinedAbove: false
    property bool joinedBelow: false
    property real maxWidth: 400
    isSentByMe: false
    Accessible.role: Accessible.StaticText
    Accessible.name: text
    showTail: !desktop && !joinedBelow
    joinsPrevious: joinedAbove
    joinsNext: joinedBelow
    Column {
        spacing: 2
        width: Math.min(answer.maxWidth - 2 * answer.padding - 2, Math.max(body.implicitWidth, time.implicitWidth) + 2)
        MessageText {
            id: body
            width: parent.width
            html: ChatKit.agentHtml(answer.text)
            selectable: answer.desktop
            fontSize: 15
        }
        Text { id: time; textFormat: Text.PlainText; anchors.right: parent.right; text: answer.timeText; font: TextStyles.regular(11); color: Theme.textSecondary }
    }
}
