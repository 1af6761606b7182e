import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// An action the agent wants to take: what it is, what will happen, how sure the agent is and the
// three answers; once answered, a badge of the answer.
AgentCardFrame {
    id: card
    objectName: "agentActionCard"
    property var agent
    property string rowId
    readonly property var view: agent ? (agent.version, agent.actionView(rowId)) : ({})
    readonly property color accent: agent ? agent.accent : Theme.accent
    readonly property color severityColor: view.severity === "high" ? Theme.toneRed
        : view.severity === "medium" ? Theme.warning
        : view.severity === "low" ? Theme.success : Theme.textTertiary
    name: agent ? agent.name : ""
    photo: agent ? agent.photo : ""
    borderColor: view.answered ? Theme.border : Qt.rgba(severityColor.r, severityColor.g, severityColor.b, 0.45)
    labelColor: severityColor
    labelIcon: "shield"
    labelText: I18n.t("agent_action_label") + I18n.refresh

    // The risk sits at the end of the label's line.
    labelEnd: (card.view.severity || "").length > 0 ? severityPill : null
    Component {
        id: severityPill
        Rectangle {
            objectName: "severityPill"
            width: pill.implicitWidth + 16; height: 22; radius: 11
            color: Qt.rgba(card.severityColor.r, card.severityColor.g, card.severityColor.b, 0.12)
            Text { id: pill; textFormat: Text.PlainText; anchors.centerIn: parent; text: I18n.t("agent_action_risk_" + card.view.severity) + I18n.refresh; font: TextStyles.medium(11); color: card.severityColor }
        }
    }
    Text {
        textFormat: Text.PlainText
        objectName: "actionHeadline"
        visible: (card.view.headline || "").length > 0
        width: parent.width
        text: card.view.headline || ""
        wrapMode: Text.Wrap
        font: TextStyles.medium(Theme.fontBody); color: Theme.textPrimary
    }
    Text {
        visible: (card.view.lines || []).length > 0
        text: I18n.t("agent_action_what_happens") + I18n.refresh
        font: TextStyles.medium(Theme.fontCaption); color: Theme.textSecondary
    }
    Repeater {
        model: card.view.lines || []
        Text {
            textFormat: Text.PlainText
            required property string modelData
            width: card.width - 60
            text: "• " + modelData
            wrapMode: Text.Wrap
            font: TextStyles.regular(Theme.fontSmall); color: Theme.textPrimary
        }
    }
    Row {
        visible: card.view.confidence > 0
        spacing: 8
        Text { text: I18n.t("agent_action_confidence") + I18n.refresh; font: TextStyles.regular(Theme.fontCaption); color: Theme.textSecondary }
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 100; height: 6; radius: 3; color: Theme.surfaceChip
            Rectangle { width: parent.width * (card.view.confidence || 0) / 100; height: parent.height; radius: 3; color: card.accent }
        }
        Text { textFormat: Text.PlainText; objectName: "confidenceText"; text: Math.round(card.view.confidence || 0) + "%"; font: TextStyles.medium(Theme.fontCaption); color: Theme.textPrimary }
    }
    Flow {
        visible: !card.view.answered
        width: parent.width
        spacing: 6
        Repeater {
            model: [
                { answer: "accept", label: "approve", icon: "simpleCheckMark", look: "filled" },
                { answer: "accept_always", label: "always_approve", icon: "shieldCheck", look: "plain" },
                { answer: "reject", label: "reject", icon: "closeX", look: "danger" }
            ]
            Rectangle {
                required property var modelData
                objectName: "actionButton_" + modelData.answer
                width: buttonRow.implicitWidth + 24; height: 34; radius: 17
                opacity: card.view.enabled ? 1 : 0.5
                color: modelData.look === "filled" ? card.accent : Theme.surface
                border.color: modelData.look === "danger" ? Theme.toneRed : modelData.look === "filled" ? card.accent : Theme.border
                Accessible.role: Accessible.Button
                Accessible.name: I18n.t(modelData.label) + I18n.refresh
                Row {
                    id: buttonRow
                    anchors.centerIn: parent
                    spacing: 6
                    readonly property color ink: parent.modelData.look === "filled" ? Theme.textOnAccent : parent.modelData.look === "danger" ? Theme.toneRed : Theme.textPrimary
                    AppIcon { width: 14; height: 14; anchors.verticalCenter: parent.verticalCenter; name: parent.parent.modelData.icon; color: buttonRow.ink }
                    Text { textFormat: Text.PlainText; text: I18n.t(parent.parent.modelData.label) + I18n.refresh; font: TextStyles.medium(Theme.fontSmall); color: buttonRow.ink }
                }
                MouseArea {
                    anchors.fill: parent
                    enabled: card.view.enabled === true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: card.agent.answerActionThen(card.rowId, parent.modelData.answer)
                }
            }
        }
    }
    Row {
        objectName: "actionAnswered"
        visible: card.view.answered === true
        spacing: 6
        readonly property color ink: card.view.badgeTone === "good" ? Theme.success : card.view.badgeTone === "bad" ? Theme.toneRed : Theme.textSecondary
        AppIcon {
            width: 16; height: 16; anchors.verticalCenter: parent.verticalCenter
            name: ({ agent_action_approved: "checkCircleFilled", agent_action_always_approved: "shieldCheckFilled",
                     agent_action_rejected: "closeCircleFilled" })[card.view.badge] || "taskDone"
            color: parent.ink
        }
        Text { textFormat: Text.PlainText; text: I18n.t(card.view.badge || "agent_action_answered") + I18n.refresh; font: TextStyles.medium(Theme.fontSmall); color: parent.ink }
    }
}
