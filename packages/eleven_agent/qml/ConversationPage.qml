import QtQuick
import QtQuick.Controls
import Tarvo
import Tarvo.Shared 1.0
import Tarvo.ElevenAgent 1.0

// The voice agent's transcript: the member's messages on the right, the agent's on the left; a tap
// on an agent message with speech replays it (a second tap stops it); the composer sends text.
Rectangle {
    id: page
    objectName: "conversationAgentPage"
    color: "#f8fafc"
    property ElevenAgentController controller

    SimpleNavBar {
        id: bar
        titleKey: "conversation_title"
    }

    ListView {
        id: list
        objectName: "conversationList"
        anchors { top: bar.bottom; left: parent.left; right: parent.right; bottom: composer.top; margins: 12 }
        clip: true
        spacing: 8
        model: page.controller ? page.controller.chatController : null
        onCountChanged: positionViewAtEnd()
        delegate: Item {
            id: row
            required property string messageId
            required property string text
            required property bool isAgent
            required property bool hasAudio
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
                color: row.isAgent ? (playing ? "#ccfbf1" : "#e2e8f0") : "#0f766e"
                Text {
                    id: label
                    x: 14; y: 10
                    width: Math.min(implicitWidth, row.width * 0.75 - 28)
                    wrapMode: Text.Wrap
                    text: row.text
                    color: row.isAgent ? "#0f172a" : "#ffffff"
                    font.pixelSize: 14
                }
                Text {
                    visible: row.hasAudio
                    x: 14; anchors.bottom: parent.bottom; anchors.bottomMargin: 8
                    text: I18n.t("agent_message_replay") + I18n.refresh
                    color: "#0f766e"; font.pixelSize: 11
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: { Qt.inputMethod.hide(); page.controller.replay(row.messageId) }
                }
            }
        }
    }

    Rectangle {
        id: composer
        objectName: "conversationComposer"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 64; color: "#ffffff"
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
            width: 40; height: 40; radius: 20; color: "#0f766e"
            AppIcon { anchors.centerIn: parent; width: 20; height: 20; name: "sendIcon"; color: "#ffffff" }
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
