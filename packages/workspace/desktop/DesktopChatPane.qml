import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Account
import Tarvo.Workspace

// The chat section: the conversation list on the left and, beside it, the open conversation, a
// fresh chat with an agent, or a quiet "pick a conversation" pane. The pages come from the chat
// module through the shell's slots; without chat the section is empty.
Item {
    id: pane
    required property DesktopShellController controller
    property Component listPage
    property Component conversationPage
    property Component agentChatPage
    // The conversation list is built the first time it is wanted (the chat section shows, or the
    // apps section, whose today panel lists the unread chats the list fetches) and kept from then
    // on; a member who stays in the office never pays for it.
    property bool listWanted: false
    property bool listBuilt: false
    onListWantedChanged: if (listWanted) listBuilt = true
    Component.onCompleted: if (listWanted) listBuilt = true

    readonly property bool agentChat: controller.agentsAvailable && controller.agentId !== ""

    Rectangle {
        id: list
        objectName: "chatListPane"
        visible: pane.controller.chatAvailable
        anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
        width: ScreenUtil.w(380)
        color: Theme.surface
        Rectangle { anchors { right: parent.right; top: parent.top; bottom: parent.bottom } width: 1; color: Theme.dividerBanner }
        Loader {
            objectName: "chatListSlot"
            anchors { fill: parent; rightMargin: 1 }
            active: pane.listBuilt
            sourceComponent: pane.listPage
            onLoaded: item.shell = pane.controller
        }
    }

    Item {
        visible: pane.controller.chatAvailable
        anchors { left: list.right; right: parent.right; top: parent.top; bottom: parent.bottom }

        // A new loader per agent chat and per conversation: each gets a fresh page.
        Repeater {
            model: pane.agentChat ? [pane.controller.agentChatKey] : []
            delegate: Loader {
                objectName: "agentChatSlot"
                required property string modelData
                readonly property string pageKey: modelData
                anchors.fill: parent
                sourceComponent: pane.agentChatPage
                onLoaded: { item.shell = pane.controller; item.agentId = pane.controller.agentId }
            }
        }
        Repeater {
            model: !pane.agentChat && pane.controller.conversationId !== "" ? [pane.controller.conversationId] : []
            delegate: Loader {
                objectName: "conversationSlot"
                required property string modelData
                readonly property string pageKey: modelData
                anchors.fill: parent
                sourceComponent: pane.conversationPage
                onLoaded: { item.shell = pane.controller; item.conversationId = modelData }
            }
        }
        Rectangle {
            objectName: "pickConversation"
            anchors.fill: parent
            visible: !pane.agentChat && pane.controller.conversationId === ""
            color: Theme.backgroundWarm
            Column {
                anchors.centerIn: parent
                spacing: Theme.spacingM
                AppIcon { anchors.horizontalCenter: parent.horizontalCenter; width: 44; height: 44; name: "chatBlob"; color: Theme.inactive }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: I18n.t("desktop_pick_conversation") + I18n.refresh
                    font: TextStyles.medium(Theme.fontBody); color: Theme.textSecondary
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }
    }
}
