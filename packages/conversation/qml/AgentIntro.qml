import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// What an agent chat shows before its first message: the agent on a tile of its gradient, an
// invitation to chat, its description and, when it takes calls, a pill to talk instead. Centred
// above the composer (`bottomInset`), scrolling when taller than the space.
Flickable {
    id: intro
    objectName: "agentIntro"
    property var agent: null
    property real bottomInset: 0
    property var talkAction: null
    readonly property var colors: agent ? agent.gradientOf(agent.name) : [Theme.accent, Theme.accentDeep]
    contentHeight: Math.max(height, column.height + bottomInset + 48)
    clip: true
    Column {
        id: column
        width: Math.min(intro.width - 48, 420)
        x: (intro.width - width) / 2
        y: Math.max(24, (intro.height - intro.bottomInset - height) / 2)
        spacing: Theme.spacingM
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 96; height: 96; radius: 28
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: intro.colors[0] }
                GradientStop { position: 1; color: intro.colors[1] }
            }
            Rectangle { anchors.fill: parent; anchors.margins: -6; z: -1; radius: 34; color: Qt.rgba(intro.colors[1].r, intro.colors[1].g, intro.colors[1].b, 0.18) }
            AgentAvatar { anchors.centerIn: parent; size: 64; onDark: true; name: intro.agent ? intro.agent.name : ""; photo: intro.agent ? intro.agent.photo : "" }
        }
        Text {
            textFormat: Text.PlainText
            objectName: "agentIntroTitle"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: I18n.ta("agent_chat_intro_title", [intro.agent ? intro.agent.name : ""]) + I18n.refresh
            font: TextStyles.bold(Theme.fontTitle); color: Theme.textPrimary
        }
        Text {
            textFormat: Text.PlainText
            visible: text.length > 0
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap; maximumLineCount: 4; elide: Text.ElideRight
            text: intro.agent ? intro.agent.description.trim() : ""
            font: TextStyles.regular(Theme.fontBody); color: Theme.textSecondary
        }
        BouncingWidget {
            objectName: "agentTalkInstead"
            visible: intro.talkAction !== null
            anchors.horizontalCenter: parent.horizontalCenter
            Accessible.name: I18n.t("agent_chat_talk_instead") + I18n.refresh
            onPressed: intro.talkAction()
            Rectangle {
                width: talkRow.implicitWidth + 32; height: 40; radius: 20
                color: Theme.surface; border.color: Theme.border
                Row {
                    id: talkRow
                    anchors.centerIn: parent
                    spacing: 8
                    AppIcon { width: 18; height: 18; anchors.verticalCenter: parent.verticalCenter; name: "soundWave"; color: intro.agent ? intro.agent.accent : Theme.accent }
                    Text { text: I18n.t("agent_chat_talk_instead") + I18n.refresh; font: TextStyles.medium(Theme.fontBody); color: Theme.textPrimary }
                }
            }
        }
    }
}
