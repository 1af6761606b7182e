import QtQuick
import Tarvo.UiKit
// One agent row of the message list, drawn by its kind: the answer, the reasoning, the typing row,
// or the card of a question or an action. Joined neighbours are read from the list's order.
Item {
    id: rowView
    property var row: null
    property var agent: null
    property bool desktop: false
    property var otherAction: null
    property var rows: null          // the list's model, which keeps what is set in a row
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
        width: rowView.width
        sourceComponent: rowView.kind === "answer" ? answer : rowView.kind === "reasoning" ? reasoning
            : rowView.kind === "typing" ? typing : rowView.kind === "question" ? question
            : rowView.kind === "action" ? action : null
    }
    Component {
        id: answer
        AgentAnswerBubble {
            text: rowView.text; timeText: rowView.row ? rowView.row.timeText : ""
            desktop: rowView.desktop; joinedAbove: rowView.joinedAbove; joinedBelow: rowView.joinedBelow
            maxWidth: rowView.maxWidth
        }
    }
    Component {
        id: reasoning
        AgentReasoningBubble { rows: rowView.rows; rowId: rowView.rowId; text: rowView.text; desktop: rowView.desktop; joinedAbove: rowView.joinedAbove; maxWidth: rowView.maxWidth }
    }
    Component {
        id: typing
        AgentTypingRow { agent: rowView.agent; text: rowView.text; desktop: rowView.desktop; joinedAbove: rowView.joinedAbove; maxWidth: rowView.maxWidth }
    }
    Component {
        id: question
        AgentQuestionCard { agent: rowView.agent; rows: rowView.rows; rowId: rowView.rowId; otherAction: rowView.otherAction; maxWidth: rowView.maxWidth }
    }
    Component {
        id: action
        AgentActionCard { agent: rowView.agent; rowId: rowView.rowId; maxWidth: rowView.maxWidth }
    }
}
