import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
import Tarvo.Conversation
// The AI agents' conversations when no conversations page shows an agents tab: the agent chats
// list under a bar titled "ai_agents".
Rectangle {
    id: page
    objectName: "agentsPage"
    property string routeName
    color: Theme.background
    Accessible.role: Accessible.Pane
    Accessible.name: I18n.t("ai_agents") + I18n.refresh
    SimpleNavBar {
        id: header
        width: parent.width
        titleKey: "ai_agents"
        onPressBackButton: () => Router.pop()
    }
    AgentChatsListWidget {
        anchors { top: header.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
    }
}
