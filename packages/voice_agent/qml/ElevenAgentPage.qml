import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
import Tarvo.VoiceAgent
// The voice agent's main page: the orb (tap to start or stop listening), the status line and,
// while not listening, the hint. The round button at the top right opens the transcript while
// neither the member nor the agent is talking.
Rectangle {
    id: page
    objectName: "elevenAgentPage"
    color: Theme.agentBackground
    property ElevenAgentController controller: ElevenAgentController {}
    readonly property bool transcriptEnabled: !controller.isListening && !controller.isSpeaking

    Component.onCompleted: controller.pageOpened()
    Component.onDestruction: controller.pageClosed()

    Item {
        id: bar
        objectName: "elevenAgentBar"
        width: parent.width; height: 64

        Rectangle {
            objectName: "elevenAgentClose"
            x: 16; anchors.verticalCenter: parent.verticalCenter
            width: 36; height: 36; radius: 18; color: Theme.agentSurface
            AppIcon { anchors.centerIn: parent; width: 18; height: 18; name: "closeThin"; color: Theme.agentTextSoft }
            MouseArea { anchors.fill: parent; onClicked: Router.pop() }
        }

        Row {
            anchors.centerIn: parent
            spacing: Theme.spacingS
            AppIcon { width: 24; height: 24; name: "chatBlob"; color: Theme.agentTextSoft; anchors.verticalCenter: parent.verticalCenter }
            Text {
                objectName: "elevenAgentTitle"
                text: I18n.t("eleven_agent_title") + I18n.refresh
                color: Theme.agentText; font.pixelSize: 18; font.weight: Font.DemiBold
            }
        }

        Rectangle {
            objectName: "elevenAgentTranscriptButton"
            readonly property bool active: page.transcriptEnabled
            // Support reads when the agent's speech held the transcript back.
            onActiveChanged: console.log(" is speaking " + page.controller.isSpeaking)
            Component.onCompleted: console.log(" is speaking " + page.controller.isSpeaking)
            anchors.right: parent.right; anchors.rightMargin: 16; anchors.verticalCenter: parent.verticalCenter
            width: 40; height: 40; radius: 20
            gradient: Gradient {
                GradientStop { position: 0; color: page.transcriptEnabled ? Theme.agentAccent : Theme.agentBorder }
                GradientStop { position: 1; color: page.transcriptEnabled ? Theme.accent : Theme.agentSurface }
            }
            AppIcon {
                anchors.centerIn: parent; width: 20; height: 20; name: "sound"
                color: page.transcriptEnabled ? Theme.textOnAccent : Theme.agentDisabled
            }
            MouseArea {
                anchors.fill: parent
                onClicked: if (page.transcriptEnabled) ElevenAgentRoutes.openConversation(page.controller)
            }
        }
    }

    Column {
        objectName: "elevenAgentBody"
        visible: !Qt.inputMethod.visible
        anchors.centerIn: parent
        spacing: Theme.spacingXl

        ElevenAgentOrb {
            id: orb
            anchors.horizontalCenter: parent.horizontalCenter
            listening: page.controller.isListening
            speaking: page.controller.isSpeaking
            onTapped: page.controller.toggleListen()
        }

        Text {
            textFormat: Text.PlainText
            objectName: "elevenAgentStatus"
            anchors.horizontalCenter: parent.horizontalCenter
            text: I18n.t(page.controller.isListening ? "ai_chat_listening" : "ai_chat_tap_to_speak") + I18n.refresh
            color: page.controller.isListening ? Theme.agentListening : Theme.agentIdle
            opacity: page.controller.isListening ? 1 : 0.7
            font.pixelSize: 16
        }

        Rectangle {
            objectName: "elevenAgentHint"
            visible: !page.controller.isListening
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(page.width - 48, 420); height: hint.implicitHeight + 28
            radius: Theme.radiusL; color: Theme.transparent; border.color: Theme.agentBorder; border.width: 1
            Text {
                id: hint
                anchors.centerIn: parent
                width: parent.width - 32
                horizontalAlignment: Text.AlignHCenter; wrapMode: Text.WordWrap
                text: I18n.t("agent_suggestion_action") + I18n.refresh
                color: Theme.agentTextMuted; font.pixelSize: 14
            }
        }
    }
}
