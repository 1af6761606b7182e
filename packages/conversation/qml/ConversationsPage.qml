import QtQuick
import QtQuick.Layouts
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
import Tarvo.Conversation
// The member's conversations: the navigation bar, the search field while search is open, the tab
// strip ("all" first, then the member's tab order) with unread badges, and one list per tab kept
// alive in a stack. Search lays its panel over the tabs. Everything shown lives in the one kept
// conversations controller; the page holds only which tab is open.
Rectangle {
    id: page
    objectName: "conversationsPage"
    property string routeName
    property bool showNavBar: true
    property bool desktop: false
    property string selectedConversationId
    // The host's extra tab (the meetings): its label and description keys; none when empty.
    property string hostTabLabelKey
    property string hostTabDescriptionKey
    property bool showAgentsTab: false
    property real bottomInset: 0
    // How a chosen conversation opens; the router's messages page when not given.
    property var onOpenChat: null
    readonly property ConversationsController controller: pageState.controller
    readonly property bool hasHostTab: hostTabLabelKey.length > 0
    property var tabs: pageState.tabs(hasHostTab, hostTabLabelKey, showAgentsTab)
    property int currentIndex: 0
    property var badgePairs: ({})
    color: desktop ? Theme.surface : Theme.background
    Accessible.role: Accessible.Pane
    Accessible.name: I18n.t("conversations") + I18n.refresh
    focus: true

    ConversationsPageState { id: pageState; openChatHandler: page.onOpenChat }
    // The bar over the list, of the one kept controller. The page draws it unless its host shows
    // it in a top bar of its own (`showNavBar` off).
    readonly property Component navBar: Component {
        ConversationsNavBar { state: pageState; desktop: page.desktop; showBack: page.routeName.length > 0 }
    }

    function tabAt(i) { return tabs[i] || tabs[0] }
    function indexOfTab(id) { for (let i = 0; i < tabs.length; ++i) if (tabs[i].id === id) return i; return -1 }
    function openChat(id) { pageState.openChat(id) }
    function closeSearch() { page.forceActiveFocus(); controller.closeSearch() }
    function selectIndex(i) {
        if (i === currentIndex || i < 0 || i >= tabs.length) return
        currentIndex = i
        const tab = tabAt(i)
        if (tab.id !== "extra") controller.select(tab.kind)
        controller.meetingsTabOpen = tab.id === "extra"
        controller.agentsTabOpen = tab.kind === "agent"
    }
    function badgeCounts() {
        const counts = {}
        for (const tab of tabs)
            counts[tab.id] = tab.id === "extra" ? controller.meetingsUnread() : controller.unreadCountFor(tab.kind)
        return counts
    }
    function bounce(tabId) { if (tabsLayer.headerItem) tabsLayer.headerItem.bounce(tabId) }
    // A tab whose (conversations, messages) pair changed bounces.
    function bounceChangedBadges() {
        const pairs = {}
        for (const tab of tabs) {
            if (tab.id === "extra") continue
            const pair = controller.unreadCountFor(tab.kind) + "/" + controller.unreadMessagesFor(tab.kind)
            if (badgePairs[tab.id] !== undefined && badgePairs[tab.id] !== pair) bounce(tab.id)
            pairs[tab.id] = pair
        }
        badgePairs = pairs
    }

    Component.onCompleted: {
        registerHostTabs()
        let start = controller.meetingsTabOpen && hasHostTab ? indexOfTab("extra") : indexOfTab(controller.selectedKind.length > 0 ? controller.selectedKind : "all")
        if (start < 0) start = 0
        if (controller.openAgentsTab && indexOfTab("agent") >= 0) start = indexOfTab("agent")
        controller.openAgentsTab = false
        currentIndex = start
        const tab = tabAt(start)
        if (tab.id !== "extra") controller.select(tab.kind)
        controller.agentsTabOpen = tab.kind === "agent"
        bounceChangedBadges()
    }
    function registerHostTabs() { pageState.registerHostTabs(hasHostTab, hostTabDescriptionKey, hostTabLabelKey, showAgentsTab) }
    // The tabs again, keeping the open one; a tab that went away (the agents, with their
    // application) leaves the member on "all".
    function refreshTabs() {
        const open = page.tabAt(page.currentIndex).id
        page.tabs = pageState.tabs(page.hasHostTab, page.hostTabLabelKey, page.showAgentsTab)
        const at = page.indexOfTab(open)
        if (at >= 0) {
            page.currentIndex = at
        } else {
            page.currentIndex = -1
            page.selectIndex(0)
        }
    }
    // The host grants or takes away the agents tab while the page is open.
    onShowAgentsTabChanged: { registerHostTabs(); refreshTabs() }

    Connections {
        target: page.controller
        function onTabOrderChanged() { page.refreshTabs() }
        function onChanged() { page.bounceChangedBadges() }
        function onUnreadChanges(kind) {
            page.bounce("all")
            if (kind.length > 0) page.bounce(kind)
        }
        function onAgentsTabChanged() {
            if (!page.controller.openAgentsTab) return
            page.controller.openAgentsTab = false
            const at = page.indexOfTab("agent")
            if (at >= 0) page.selectIndex(at)
        }
    }

    Keys.onEscapePressed: (event) => {
        if (controller.searchOpen) { closeSearch(); event.accepted = true }
        else event.accepted = false
    }
    Keys.onBackPressed: (event) => {
        if (controller.searchOpen) { closeSearch(); event.accepted = true }
        else event.accepted = false
    }

    Column {
        anchors.fill: parent
        Loader { id: ownNavBar; width: parent.width; active: page.showNavBar; sourceComponent: page.navBar }
        SearchRevealWidget {
            id: reveal
            shown: page.controller.searchOpen
            Loader {
                width: reveal.width
                active: page.controller.searchOpen
                sourceComponent: ConversationsSearchBar {
                    text: page.controller.searchQuery
                    onEdited: (text) => page.controller.search(text)
                    Keys.onEscapePressed: page.closeSearch()
                }
            }
        }
        Item {
            width: parent.width
            height: parent.height - ownNavBar.height - reveal.height
            // ---- The tabs ----
            // The strip slides away while the open tab's list scrolls down and comes back when it
            // scrolls up.
            ScrollAwayHeaderWidget {
                id: tabsLayer
                anchors.fill: parent
                opacity: page.controller.searchOpen ? 0 : 1
                enabled: !page.controller.searchOpen
                Behavior on opacity { NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }
                flickable: contentItem && contentItem.openTab ? contentItem.openTab.scroller : null
                collapsibleHeader: ConversationsTabBar {
                    tabs: page.tabs
                    currentIndex: page.currentIndex
                    counts: (page.controller.revision, page.badgeCounts())
                    onTabSelected: (i) => page.selectIndex(i)
                }
                content: StackLayout {
                    objectName: "conversationTabs"
                    readonly property Item openTab: (currentIndex, tabPages.count, tabPages.itemAt(currentIndex))
                    currentIndex: page.currentIndex
                    Repeater {
                        id: tabPages
                        model: page.tabs
                        Item {
                            id: tabPage
                            objectName: "page_" + modelData.id
                            readonly property bool meetings: modelData.id === "extra"
                            readonly property var model_: meetings ? page.controller.meetingConversations : page.controller.list(modelData.kind)
                            readonly property bool loading: (page.controller.revision, meetings ? page.controller.meetingsLoading : page.controller.loadingFor(modelData.kind))
                            readonly property Flickable scroller: tabList.visible ? tabList : emptyTab
                            ConversationsList {
                                id: tabList
                                objectName: "conversations_" + modelData.id
                                anchors.fill: parent
                                visible: tabPage.model_.count > 0
                                model: tabPage.model_
                                selectMode: !tabPage.meetings && page.controller.selectionMode
                                desktop: page.desktop
                                swipeActions: true
                                selectedConversationId: page.selectedConversationId
                                bottomInset: page.bottomInset
                                refreshable: true
                                refreshing: tabPage.loading
                                paged: true
                                onRowTapped: (id) => {
                                    if (selectMode) page.controller.refreshTabFor(modelData.kind)
                                    else page.openChat(id)
                                }
                                onArchiveRequested: (id) => page.controller.archive(id)
                                onMoreRequested: (id) => page.controller.showMoreActions(id)
                                onRefreshRequested: tabPage.meetings ? page.controller.refreshMeetings() : page.controller.refresh()
                                onEndReached: tabPage.meetings ? page.controller.loadNextMeetingsPage() : page.controller.loadNextPage(modelData.kind)
                                Connections {
                                    target: page.controller
                                    function onMoreLoaded(kind, more) {
                                        if (kind === (tabPage.meetings ? "meetings" : modelData.kind)) tabList.endLoaded(more)
                                    }
                                }
                            }
                            // Empty or loading: still pulled down to refresh.
                            Flickable {
                                id: emptyTab
                                anchors.fill: parent
                                visible: tabPage.model_.count === 0
                                contentHeight: height + 1
                                boundsBehavior: Flickable.DragOverBounds
                                PullToRefresh {
                                    flickable: emptyTab
                                    busy: tabPage.loading
                                    onRefresh: tabPage.meetings ? page.controller.refreshMeetings() : page.controller.refresh()
                                }
                                LoadingIndicatorWidget {
                                    objectName: "tabLoading"
                                    visible: tabPage.loading
                                    anchors.centerIn: parent
                                }
                                EmptyDataWidget {
                                    objectName: "tabEmpty"
                                    visible: !tabPage.loading
                                    anchors.centerIn: parent
                                    width: parent.width - 48
                                    iconName: modelData.kind === "agent" ? "robot" : tabPage.meetings ? "calendar" : "navConversations"
                                    text: modelData.kind === "agent" ? "agent_chats_empty" : tabPage.meetings ? "meetings_conversations_empty" : "empty_conversations"
                                }
                            }
                        }
                    }
                }
            }
            // ---- The search panel ----
            Loader {
                anchors.fill: parent
                active: page.controller.searchOpen
                sourceComponent: ConversationsSearchContent {
                    query: page.controller.searchQuery
                    recent: page.controller.allConversations
                    results: page.controller.searchResults
                    isSearching: page.controller.isSearching
                    selectedConversationId: page.selectedConversationId
                    desktop: page.desktop
                    onSelected: (id) => { page.closeSearch(); page.openChat(id) }
                }
            }
        }
    }
}
