import QtQuick
import QtQuick.Layouts
import Tarvo.UiKit
import Tarvo.Desktop
import Tarvo.Account
import Tarvo.Workspace
// The signed-in member's page in a window narrower than 900: a column of the current tab's top bar
// over the five tabs, kept alive under a floating tab bar. The tabs' own pages come with their
// packages; each slot below is where its page goes. The pages hand their bars to the top bar here
// and draw none of their own.
Rectangle {
    id: layout
    required property MainIncludedController controller
    color: Theme.backgroundAlt
    // The floating tab bar's height: what the lists under it keep free at their foot.
    readonly property real barInset: ScreenUtil.h(84)
    // The window's top safe-area inset: none on the desktop.
    readonly property real topSafeInset: 0

    // Each tab's top bar: the page's own (its `navBar`), the office's registered bar once the
    // office page is made (the bar shows that page's controller), none for a placeholder. In index
    // order: conversations, tasks, office, calendar, home.
    function barOf(index) {
        if (index === MainIncludedController.Office) return officeTab.present && officeTab.item ? officeBar : null
        const page = [conversationsTab.item, tasksTab.item, null, calendarTab.item, homeTab][index]
        return page && page.navBar ? page.navBar : null
    }
    Component { id: officeBar; Loader { source: Router.pageUrl("OfficeNavBar") } }

    // The current tab's bar. Each tab's bar is made when its tab first shows and kept with its
    // page; a change of tab fades the old bar out while the new one fades in.
    Item {
        id: topBar
        objectName: "compactTopBar"
        width: parent.width
        z: 1
        readonly property Item current: bars.count > layout.controller.currentIndex ? bars.itemAt(layout.controller.currentIndex) : null
        readonly property bool shown: current !== null && current.item !== null
        height: shown ? layout.controller.topBarHeight(layout.topSafeInset, current.item.height, Screen.devicePixelRatio) : 0
        Repeater {
            id: bars
            model: 5
            Loader {
                id: slot
                required property int index
                objectName: "compactTopBar_" + index
                readonly property bool isCurrent: index === layout.controller.currentIndex
                readonly property bool fading: fade.running
                property bool seen: false
                y: layout.topSafeInset
                width: topBar.width
                z: isCurrent ? 1 : 0
                sourceComponent: layout.barOf(index)
                active: seen
                // The bar going away stays until it has faded; only the current one takes presses.
                visible: isCurrent || fading
                enabled: isCurrent
                Component.onCompleted: { seen = isCurrent; opacity = isCurrent ? 1 : 0 }
                onIsCurrentChanged: {
                    if (isCurrent) seen = true
                    fade.stop()
                    fade.to = isCurrent ? 1 : 0
                    fade.start()
                }
                NumberAnimation {
                    id: fade
                    target: slot; property: "opacity"
                    duration: ReducedMotion.reduced ? 0 : 200
                    easing.type: Easing.InOutQuad
                }
            }
        }
    }

    // A tab's place, kept alive while other tabs show; a tab the member lacks stays empty.
    component TabSlot: Item {
        property string labelKey
        property bool present: false
        EmptyDataWidget { anchors.centerIn: parent; visible: parent.present; text: parent.labelKey }
    }

    // The tab view switches at once; it keeps the top safe area free while no bar is shown.
    StackLayout {
        objectName: "compactTabs"
        anchors { top: topBar.bottom; topMargin: topBar.shown ? 0 : layout.topSafeInset; left: parent.left; right: parent.right; bottom: parent.bottom }
        currentIndex: layout.controller.currentIndex
        // In index order: conversations, tasks, office, calendar, home.
        Loader {
            id: conversationsTab
            objectName: "tab_conversations"
            // The conversations with the host's meetings tab, once the chat package
            // registered its page; else the placeholder.
            readonly property string url: layout.controller.chatAvailable ? Router.pageUrl("ConversationsPage") : ""
            // Follows the chat application granted or taken away while the page is open.
            function load() {
                if (url.length > 0)
                    setSource(url, { "hostTabLabelKey": "meetings", "hostTabDescriptionKey": "folder_meetings_description",
                                     "showAgentsTab": layout.controller.agentsAvailable, "bottomInset": layout.barInset,
                                     "showNavBar": false })
                else
                    sourceComponent = placeholder
            }
            onUrlChanged: load()
            Component.onCompleted: load()
            // The agents tab follows the AI agents application granted or taken away.
            readonly property bool agents: layout.controller.agentsAvailable
            onAgentsChanged: if (item && url.length > 0) item.showAgentsTab = agents
            Component { id: placeholder; TabSlot { labelKey: "conversations"; present: layout.controller.chatAvailable } }
        }
        // The tasks tab, once the tasks package registered its page; else the placeholder.
        Loader {
            id: tasksTab
            objectName: "tab_tasks"
            readonly property string url: layout.controller.tasksAvailable ? Router.pageUrl("TaskPage") : ""
            function load() {
                if (url.length > 0)
                    setSource(url, { "bottomInset": layout.barInset, "showNavBar": false })
                else
                    sourceComponent = tasksPlaceholder
            }
            onUrlChanged: load()
            Component.onCompleted: load()
            Component { id: tasksPlaceholder; TabSlot { labelKey: "tasks"; present: layout.controller.tasksAvailable } }
        }
        // The office tab: the office page without its header, once its package registered it; the
        // top bar shows the office's navigation bar over it.
        Loader {
            id: officeTab
            objectName: "tab_office"
            readonly property string url: Router.pageUrl("OfficePage")
            readonly property bool present: url.length > 0
            OfficeFloorCarrier { controller: layout.controller; target: officeTab.item && officeTab.item.controller !== undefined ? officeTab.item.controller : null }
            Component.onCompleted: {
                if (present)
                    setSource(url, { "withHeader": false, "bottomInset": layout.barInset })
                else
                    sourceComponent = officePlaceholder
            }
            Component { id: officePlaceholder; TabSlot { labelKey: "office"; present: true } }
        }
        // The calendar on the phone layout, once the calendar package registered its page.
        Loader {
            id: calendarTab
            objectName: "tab_calendar"
            readonly property string url: layout.controller.chatAvailable ? Router.pageUrl("MobileCalendarPage") : ""
            function load() {
                if (url.length > 0)
                    setSource(url, { "bottomInset": layout.barInset, "showNavBar": false })
                else
                    sourceComponent = calendarPlaceholder
            }
            onUrlChanged: load()
            Component.onCompleted: load()
            Component { id: calendarPlaceholder; TabSlot { labelKey: "calendar"; present: layout.controller.chatAvailable } }
        }
        HomePage {
            id: homeTab
            objectName: "tab_home"
            showNavBar: false
            homeSelected: layout.controller.homeSelected
            onOpenChat: function() { layout.controller.openChat() }
            onOpenAgents: function() { layout.controller.openAgents() }
            onOpenMeetings: function() { layout.controller.openMeetings() }
        }
    }
    AppBottomNavWidget {
        objectName: "compactTabBar"
        anchors.bottom: parent.bottom
        width: parent.width
        hideOnKeyboard: true
        selectedIndex: layout.controller.barPosition
        items: layout.controller.barTabs.map(function(tab) {
            const conversations = tab === MainIncludedController.Conversations
            const calendar = tab === MainIncludedController.Calendar
            return {
                labelKey: ["conversations", "tasks", "office", "calendar", "home"][tab],
                iconBuilder: function() { return ["navConversations", "navTasks", "navOffice", "calendar", "navHome"][tab] },
                iconSize: ScreenUtil.h(22),
                selectedIconColor: Theme.accent,
                iconColor: Theme.textTertiary,
                badgeCount: conversations ? layout.controller.unreadConversations : (calendar ? layout.controller.unreadMeetings : 0),
                badgeKey: conversations ? layout.controller.unreadConversations + ":" + layout.controller.unreadMessages
                        : (calendar ? layout.controller.unreadMeetings + ":" + layout.controller.unreadMeetingMessages : null)
            }
        })
        onTabChange: function(position) { layout.controller.selectBarPosition(position) }
    }
}
