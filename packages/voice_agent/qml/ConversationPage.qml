import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.ChatKit
import Tarvo.VoiceAgent
// The voice agent's transcript in the chat list's voice-agent style: the member's messages on the
// right, the agent's answers on the left as formatted documents. An answer that came with speech
// is replayed by a tap (a second tap stops it); the member's last message offers to ask again;
// the plain composer sends typed text.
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
        titleAlign: Text.AlignLeft
    }

    ChatWidget {
        id: chat
        objectName: "conversationChat"
        anchors { top: bar.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
        chatController: page.controller ? page.controller.chatController : null
        peopleChat: false
        reversed: false
        currentUserId: page.controller ? page.controller.memberId() : ""
        highlightedId: page.controller ? page.controller.playingMessageId : ""
        // Any tap on a message puts the keyboard away; only an answer with speech replays.
        bubbleTapAction: (row) => {
            Qt.inputMethod.hide()
            page.controller.replay(row.rowId)
        }
        rowAccessory: Component {
            Item {
                id: accessory
                property var row: ChatKit.emptyRow
                readonly property bool resendable: accessory.row.isMine && accessory.row.rowIndex === page.lastMemberIndex
                readonly property bool replayable: !accessory.row.isMine && accessory.row.metadata.has_audio === true
                objectName: resendable ? "resend" : replayable ? "replay" : "noAction"
                visible: resendable || replayable
                width: 28; height: 28
                Rectangle {
                    anchors.fill: parent
                    radius: 14
                    color: Theme.surfaceBubble
                    AppIcon {
                        objectName: "accessoryIcon"
                        anchors.centerIn: parent
                        width: accessory.resendable ? 16 : 14; height: width
                        name: accessory.resendable ? "refresh"
                            : page.controller && page.controller.playingMessageId === accessory.row.rowId ? "stopSquare" : "voicePlay"
                        color: Theme.accent
                    }
                    Accessible.role: Accessible.Button
                    Accessible.name: (accessory.resendable ? I18n.t("resend") : I18n.t("agent_message_replay")) + I18n.refresh
                }
                // Asks the agent again: its last answer goes, and the same text is sent once more.
                TapHandler {
                    onTapped: {
                        if (accessory.resendable) page.controller.resend(accessory.row.text)
                        else page.controller.replay(accessory.row.rowId)
                    }
                }
            }
        }
        composer: Component {
            VoiceTextComposer {
                objectName: "conversationComposer"
                chatModel: page.controller ? page.controller.chatController : null
                hint: I18n.t("agent_message_hint") + I18n.refresh
                sendAction: (text) => {
                    Qt.inputMethod.hide()
                    page.controller.send(text)
                }
            }
        }
    }
}
