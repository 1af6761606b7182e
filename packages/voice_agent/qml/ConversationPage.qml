import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.VoiceAgent
// The voice agent's transcript: the member's messages on the right, the agent's on the left; a tap
// on an agent message with speech replays it (a second tap stops it); the composer sends text.
Rectangle {
    id: page
    objectName: "conversationAgentPage"
    color: Theme.backgroundConversation
    property ElevenAgentController controller
    // The row of the member's last message, which offers the resend action.
    property int lastMemberIndex: -1
    Connections {
        target: page.controller ? page.controller.chatController : null
        function onCountChanged() { page.lastMemberIndex = page.controller.lastMemberMessageIndex() }
    }
    Component.onCompleted: if (controller) lastMemberIndex = controller.lastMemberMessageIndex()

    SimpleNavBar {
        id: bar
        titleKey: "conversation_title"
    }

    ListView {
        id: list
        objectName: "conversationList"
        anchors { top: bar.bottom; left: parent.left; right: parent.right; bottom: composer.top; margins: 12 }
        clip: true
        spacing: Theme.spacingS
        model: page.controller ? page.controller.chatController : null
        onCountChanged: positionViewAtEnd()
        delegate: Item {
            id: row
            required property string messageId
            required property string text
            required property bool isAgent
            required property bool hasAudio
            required property int index
            readonly property bool lastOfMember: !isAgent && page.lastMemberIndex === index
            objectName: "message_" + messageId
            width: ListView.view.width
            height: bubble.height
            Rectangle {
                id: bubble
                objectName: "bubble"
                readonly property bool playing: page.controller && page.controller.playingMessageId === row.messageId
                anchors.right: row.isAgent ? undefined : parent.right
                anchors.left: row.isAgent ? parent.left : undefined
                width: Math.min(label.implicitWidth + 28, row.width * 0.75)
                height: label.implicitHeight + (row.hasAudio ? 38 : 20)
                radius: 14
                color: row.isAgent ? (playing ? Theme.accentBubble : Theme.surfaceBubble) : Theme.accent
                Text {
                    id: label
                    x: 14; y: 10
                    width: Math.min(implicitWidth, row.width * 0.75 - 28)
                    wrapMode: Text.Wrap
                    text: row.text
                    color: row.isAgent ? Theme.textConversation : Theme.textOnAccent
                    font.pixelSize: 14
                }
                Text {
                    visible: row.hasAudio
                    x: 14; anchors.bottom: parent.bottom; anchors.bottomMargin: 8
                    text: I18n.t("agent_message_replay") + I18n.refresh
                    color: Theme.accent; font.pixelSize: 11
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: { Qt.inputMethod.hide(); page.controller.replay(row.messageId) }
                }
            }
            // Asks the agent again: its last answer goes, and the same text is sent once more.
            Rectangle {
                objectName: "resend"
                visible: row.lastOfMember
                anchors.right: bubble.left; anchors.rightMargin: 8; anchors.verticalCenter: bubble.verticalCenter
                width: 28; height: 28; radius: 14; color: Theme.surfaceBubble
                Text { anchors.centerIn: parent; text: "\u21bb"; color: Theme.accent; font.pixelSize: 16 }
                MouseArea { anchors.fill: parent; onClicked: page.controller.resend(row.text) }
            }
        }
    }

    Rectangle {
        id: composer
        objectName: "conversationComposer"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 64; color: Theme.surface
        TextField {
            id: input
            objectName: "conversationInput"
            anchors { left: parent.left; right: sendButton.left; verticalCenter: parent.verticalCenter; leftMargin: 12; rightMargin: 8 }
            placeholderText: I18n.t("agent_message_hint") + I18n.refresh
            onAccepted: page.sendTyped()
        }
        Rectangle {
            id: sendButton
            objectName: "conversationSend"
            anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
            width: 40; height: 40; radius: 20; color: Theme.accentBubble
            AppIcon { anchors.centerIn: parent; width: 22; height: 22; name: "sendIcon" }
            MouseArea { anchors.fill: parent; onClicked: page.sendTyped() }
        }
    }

    function sendTyped() {
        const text = input.text.trim()
        if (text.length === 0) return
        input.text = ""
        Qt.inputMethod.hide()
        page.controller.send(text)
    }
}
