import QtQuick
import QtQuick.Layouts
import Tarvo.UiKit
import Tarvo.Desktop
import Tarvo.Account
import Tarvo.Workspace
// The signed-in member's page in a window narrower than 900: five tabs kept alive under a
// floating tab bar. The tabs' own pages come with their packages; each slot below is where its
// page goes.
Rectangle {
    id: layout
    required property MainIncludedController controller
    color: Theme.backgroundBody
    // The floating tab bar's height: what the lists under it keep free at their foot.
    readonly property real barInset: ScreenUtil.h(84)

    // A tab's place, kept alive while other tabs show; a tab the member lacks stays empty.
    component TabSlot: Item {
        property string labelKey
        property bool present: false
        EmptyDataWidget { anchors.centerIn: parent; visible: parent.present; text: parent.labelKey }
    }

    StackLayout {
        objectName: "compactTabs"
        anchors.fill: parent
        currentIndex: layout.controller.currentIndex
        // In index order: conversations, tasks, office, calendar, home.
        Loader {
            objectName: "tab_conversations"
            // The conversations with the host's meetings tab, once the chat package
            // registered its page; else the placeholder.
            readonly property string url: layout.controller.chatAvailable ? Router.pageUrl("ConversationsPage") : ""
            // Follows the chat application granted or taken away while the page is open.
            function load() {
                if (url.length > 0)
                    setSource(url, { "hostTabLabelKey": "meetings", "hostTabDescriptionKey": "folder_meetings_description",
                                     "showAgentsTab": layout.controller.agentsAvailable, "bottomInset": layout.barInset })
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
            objectName: "tab_tasks"
            readonly property string url: layout.controller.tasksAvailable ? Router.pageUrl("TaskPage") : ""
            function load() {
                if (url.length > 0)
                    setSource(url, { "bottomInset": layout.barInset })
                else
                    sourceComponent = tasksPlaceholder
            }
            onUrlChanged: load()
            Component.onCompleted: load()
            Component { id: tasksPlaceholder; TabSlot { labelKey: "tasks"; present: layout.controller.tasksAvailable } }
        }
        // The office tab: the office's navigation bar over the office page without its
        // header, once its package registered them. The bar comes after the page, whose
        // controller it shows.
        Item {
            objectName: "tab_office"
            readonly property string url: Router.pageUrl("OfficePage")
            Loader { id: officeBar; objectName: "officeBarLoader"; width: parent.width; z: 1 }
            Loader {
                id: officeTabLoader
                objectName: "officePageLoader"
                anchors { top: officeBar.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
                OfficeFloorCarrier { controller: layout.controller; target: officeTabLoader.item && officeTabLoader.item.controller !== undefined ? officeTabLoader.item.controller : null }
                Component.onCompleted: {
                    if (parent.url.length > 0) {
                        setSource(parent.url, { "withHeader": false, "bottomInset": layout.barInset })
                        officeBar.setSource(Router.pageUrl("OfficeNavBar"))
                    } else {
                        sourceComponent = officePlaceholder
                    }
                }
                Component { id: officePlaceholder; TabSlot { labelKey: "office"; present: true } }
            }
        }
        // The calendar on the phone layout, once the calendar package registered its page.
        Loader {
            objectName: "tab_calendar"
            readonly property string url: layout.controller.chatAvailable ? Router.pageUrl("MobileCalendarPage") : ""
            function load() {
                if (url.length > 0)
                    setSource(url, { "bottomInset": layout.barInset })
                else
                    sourceComponent = calendarPlaceholder
            }
            onUrlChanged: load()
            Component.onCompleted: load()
            Component { id: calendarPlaceholder; TabSlot { labelKey: "calendar"; present: layout.controller.chatAvailable } }
        }
        HomePage {
            objectName: "tab_home"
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
                badgeCount: conversations ? layout.controller.unreadConversations : (calendar ? layout.controller.unreadMeetings : 0),
                badgeKey: conversations ? layout.controller.unreadConversations + ":" + layout.controller.unreadMessages
                        : (calendar ? layout.controller.unreadMeetings + ":" + layout.controller.unreadMeetingMessages : null)
            }
        })
        onTabChange: function(position) { layout.controller.selectBarPosition(position) }
    }
}
