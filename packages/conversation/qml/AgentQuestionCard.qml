import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// A question the agent asks: its options as chips, picked at once (one choice) or gathered in
// the order picked and sent together (several); "other" hands the answer to the composer.
AgentCardFrame {
    id: card
    objectName: "agentQuestionCard"
    property var agent
    property string rowId
    property var otherAction: null
    // The choices gathered so far live in the list's model by row id (see AgentReasoningBubble).
    property var rows: null
    property var ownSelection: []
    readonly property var selection: rows && rowId !== "" ? (rows.viewStateVersion, rows.viewState(rowId, "selection") || []) : ownSelection
    readonly property var view: agent ? (agent.version, agent.questionView(rowId, selection)) : ({})
    readonly property bool canAnswer: view.canAnswer === true
    name: agent ? agent.name : ""
    photo: agent ? agent.photo : ""
    borderColor: view.answered ? Theme.border : Qt.rgba(accent.r, accent.g, accent.b, 0.35)
    readonly property color accent: agent ? agent.accent : Theme.accent
    labelColor: accent
    labelIcon: "questionIcon"
    labelText: I18n.t("agent_question_label") + I18n.refresh

    function tap(option) {
        if (!canAnswer) return
        if (option.other) {
            if (otherAction) otherAction()
            return
        }
        if (view.multiple) {
            const next = selection.slice()
            const at = next.indexOf(option.text)
            if (at >= 0) next.splice(at, 1); else next.push(option.text)
            if (rows && rowId !== "") rows.setViewState(rowId, "selection", next)
            else ownSelection = next
        } else {
            agent.answerQuestionThen(rowId, [option.text])
        }
    }

    Text {
        textFormat: Text.PlainText
        objectName: "questionText"
        visible: (card.view.text || "").length > 0
        width: parent.width
        text: card.view.text || ""
        wrapMode: Text.Wrap
        font: TextStyles.regular(Theme.fontBody); color: Theme.textPrimary
    }
    Flow {
        width: parent.width
        spacing: 6
        Repeater {
            model: card.view.options || []
            AgentOptionChip {
                required property var modelData
                label: modelData.other ? I18n.t("agent_question_other") + I18n.refresh : modelData.text
                icon: modelData.other ? "penIcon" : ""
                tone: card.accent
                selected: modelData.selected
                dimmed: modelData.dimmed
                tapAction: card.canAnswer ? (() => card.tap(modelData)) : null
            }
        }
    }
    Item {
        visible: card.view.showSend === true
        width: parent.width; height: 32
        Text { anchors.verticalCenter: parent.verticalCenter; text: I18n.t("agent_question_pick_many") + I18n.refresh; font: TextStyles.regular(Theme.fontCaption); color: Theme.textSecondary }
        BouncingWidget {
            anchors.right: parent.right
            Accessible.name: I18n.t("send") + I18n.refresh
            onPressed: if (card.view.canSend) card.agent.answerQuestionThen(card.rowId, card.selection)
            Rectangle {
                objectName: "questionSend"
                width: sendText.implicitWidth + 24; height: 32; radius: 16
                color: card.view.canSend ? card.accent : Theme.surfaceChip
                Behavior on color { ColorAnimation { duration: 180 } }
                Text { id: sendText; anchors.centerIn: parent; text: I18n.t("send") + I18n.refresh; font: TextStyles.medium(Theme.fontSmall); color: card.view.canSend ? Theme.textOnAccent : Theme.textSecondary }
            }
        }
    }
}
