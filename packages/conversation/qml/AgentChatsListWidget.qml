import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Conversation
// The member's AI-agent conversations on their own, on the conversations page's controller and
// list: the rows already loaded show at once, pulling down loads them again, the end asks for the
// next page, a tap opens the chat through the router. No selection and no swipe actions.
Item {
    id: widget
    objectName: "agentChatsList"
    ConversationsPageState { id: state }
    readonly property ConversationsController controller: state.controller
    readonly property var rows: controller.list("agent")
    readonly property bool loading: (controller.revision, controller.loadingFor("agent"))
    Component.onCompleted: controller.loadAgents(false)

    ConversationsList {
        id: rowsList
        objectName: "agentChatsRows"
        anchors.fill: parent
        visible: widget.rows.count > 0
        model: widget.rows
        selectMode: false
        swipeActions: false
        refreshable: true
        refreshing: widget.loading
        paged: true
        onRowTapped: (id) => state.openChat(id)
        onRefreshRequested: widget.controller.loadAgents(true)
        onEndReached: widget.controller.loadNextPage("agent")
        Connections {
            target: widget.controller
            function onMoreLoaded(kind, more) { if (kind === "agent") rowsList.endLoaded(more) }
        }
    }
    // Empty or loading: still pulled down to refresh.
    Flickable {
        id: emptyList
        objectName: "agentChatsEmptyList"
        anchors.fill: parent
        visible: widget.rows.count === 0
        contentHeight: height + 1
        boundsBehavior: Flickable.DragOverBounds
        PullToRefresh {
            flickable: emptyList
            busy: widget.loading
            onRefresh: widget.controller.loadAgents(true)
        }
        LoadingIndicatorWidget {
            objectName: "agentChatsLoading"
            visible: widget.loading
            anchors.centerIn: parent
        }
        EmptyDataWidget {
            objectName: "agentChatsEmpty"
            visible: !widget.loading
            anchors.centerIn: parent
            width: parent.width - 48
            iconName: "robot"
            text: "agent_chats_empty"
        }
    }
}
