import QtQuick
import Tarvo.UiKit
// One agent row of the message list, drawn by its kind: the answer, the reasoning, the typing row,
// or the card of a question or an action. Joined neighbours are read from the list's order.
Item {
    id: view
    property var row: null
    property var agent: null
    property bool desktop: false
    property var otherAction: null
    property real maxWidth: 460
    readonly property string rowId: row ? row.rowId : ""
    readonly property string kind: row && row.metadata && typeof row.metadata.agent_row === "string" ? row.metadata.agent_row : ""
    readonly property string text: row && row.metadata && typeof row.metadata.agent_text === "string" ? row.metadata.agent_text : ""
    readonly property bool joinedAbove: agent ? (agent.version, agent.joinsAbove(rowId)) : false
    readonly property bool joinedBelow: agent ? (agent.version, agent.joinsBelow(rowId)) : false
    implicitWidth: shown.item ? shown.item.implicitWidth : 0
    implicitHeight: shown.item ? shown.item.implicitHeight : 0
    Loader {
        id: shown
        width: view.width
        sourceComponent: view.kind === "answer" ? answer : view.kind === "reasoning" ? reasoning
            : view.kind === "typing" ? typing : view.kind === "question" ? question
            : view.kind === "action" ? action : null
    }
    Component {
        id: answer
        AgentAnswerBubble {
            text: view.text; timeText: view.row ? view.row.timeText : ""
            desktop: view.desktop; joinedAbove: view.joinedAbove; joinedBelow: view.joinedBelow
            maxWidth: view.maxWidth
        }
    }
    Component {
        id: reasoning
        AgentReasoningBubble { text: view.text; desktop: view.desktop; joinedAbove: view.joinedAbove; maxWidth: view.maxWidth }
    }
    Component {
        id: typing
        AgentTypingRow { agent: view.agent; text: view.text; desktop: view.desktop; joinedAbove: view.joinedAbove; maxWidth: view.maxWidth }
    }
    Component {
        id: question
        AgentQuestionCard { agent: view.agent; rowId: view.rowId; otherAction: view.otherAction; maxWidth: view.maxWidth }
    }
    Component {
        id: action
        AgentActionCard { agent: view.agent; rowId: view.rowId; maxWidth: view.maxWidth }
    }
}
