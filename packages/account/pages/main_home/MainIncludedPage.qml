import QtQuick
import QtQuick.Layouts
import Tarvo.UiKit
import Tarvo.Desktop
import Tarvo.Account
// The signed-in member's page: the desktop shell in a window at least 900 wide, otherwise five
// tabs kept alive under a floating tab bar. The tabs' own pages come with their packages; each
// slot below is where its page goes.
Item {
    id: page
    objectName: "mainIncludedPage"
    property string routeName
    readonly property MainIncludedController controller: MainIncludedController { width: page.width }

    // A tab's place, kept alive while other tabs show; a tab the member lacks stays empty.
    component TabSlot: Item {
        property string labelKey
        property bool present: false
        EmptyDataWidget { anchors.centerIn: parent; visible: parent.present; text: parent.labelKey }
    }

    Component {
        id: mailSection
        Loader {
            objectName: "mailSectionPage"
            Component.onCompleted: setSource(Router.pageUrl("MailMainPage"), { embedded: true })
        }
    }

    Component {
        id: calendarSection
        Loader {
            objectName: "calendarSectionPage"
            Component.onCompleted: setSource(Router.pageUrl("CalendarPage"), {})
        }
    }

    // Keeps the office floor shown across the layouts: a new office page, once its office is
    // loaded, goes to the floor the other layout showed; from then on its own floor is the one
    // kept.
    component FloorCarrier: Connections {
        property string wanted
        Component.onCompleted: wanted = page.controller.officeFloorId
        function onChanged() {
            const shown = target.floorId
            if (shown.length === 0) return
            if (wanted.length > 0 && shown !== wanted) {
                const floor = wanted
                wanted = ""
                target.openFloor(floor)
                return
            }
            wanted = ""
            page.controller.officeFloorId = shown
        }
    }

    // The office: the office package's page, with its own header in the desktop shell and
    // without it in the compact office tab.
    Component {
        id: officeSection
        Loader {
            id: officeSectionLoader
            objectName: "officeSectionPage"
            Component.onCompleted: setSource(Router.pageUrl("OfficePage"), { withHeader: true })
            FloorCarrier { target: officeSectionLoader.item ? officeSectionLoader.item.controller : null }
        }
    }

    Loader {
        objectName: "desktopLayout"
        anchors.fill: parent
        active: page.controller.desktopLayout
        sourceComponent: DesktopShell {
            id: shell
            chatAvailable: page.controller.chatAvailable
            // The conversation and the section shown go with the member between the layouts.
            Component.onCompleted: {
                if (page.controller.openConversationId.length > 0) shell.controller.openChat(page.controller.openConversationId)
                if (page.controller.desktopSection >= 0) shell.controller.select(page.controller.desktopSection)
                page.controller.desktopSection = shell.controller.shown
            }
            Connections {
                target: shell.controller
                function onChatPaneChanged() { page.controller.openConversationId = shell.controller.conversationId }
                function onSectionChanged() { page.controller.desktopSection = shell.controller.shown }
            }
            // The CRM section's home and the apps section's grid are read from their files when
            // their sections first show, not with this page.
            crmPage: Component { Loader { source: Router.pageUrl("DesktopHomePage") } }
            officePage: Router.pageUrl("OfficePage").length > 0 ? officeSection : null
            // The mail section: the mail page embedded, once the mail package registered it.
            mailPage: Router.pageUrl("MailMainPage").length > 0 ? mailSection : null
            // The activity section: the feed's page once its package registered it; its unread
            // count goes to the rail's tile.
            activityPage: Router.pageUrl("ActivityPage").length > 0 ? activitySection : null
            Component {
                id: activitySection
                Loader {
                    id: activityLoader
                    objectName: "activitySectionPage"
                    Component.onCompleted: setSource(Router.pageUrl("ActivityPage"))
                    Binding {
                        target: shell; property: "activityBadge"
                        when: activityLoader.item !== null
                        value: activityLoader.item ? activityLoader.item.unreadTotal : 0
                    }
                }
            }
            // The calendar section: the calendar's desktop page, once its package registered it.
            calendarPage: Router.pageUrl("CalendarPage").length > 0 ? calendarSection : null
            // The tasks section: the desktop tasks page, once the tasks package registered it,
            // opening the task the shell was asked for (the today panel's rows) or the one the
            // compact layout had open; the task it shows goes with the member to that layout.
            tasksPage: Router.pageUrl("DesktopTasksPage").length > 0 ? tasksSection : null
            Component {
                id: tasksSection
                Loader {
                    id: tasksLoader
                    objectName: "tasksSectionPage"
                    Component.onCompleted: setSource(Router.pageUrl("DesktopTasksPage"),
                        page.controller.openTask.key !== undefined ? { "openTask": page.controller.openTask } : {})
                    Connections {
                        target: tasksLoader.item
                        function onOpenTaskChanged() { page.controller.openTask = tasksLoader.item.openTask ? tasksLoader.item.openTask : ({}) }
                    }
                    Binding {
                        target: tasksLoader.item; property: "selectedTaskKey"
                        when: tasksLoader.item !== null
                        value: shell.controller.selectedTaskId
                    }
                }
            }
            // The chat section's list: the chat's conversations page in its desktop form, opening
            // a conversation in the pane beside it, once the chat package registered it.
            chatListPage: Component {
                Loader {
                    id: chatListLoader
                    objectName: "chatListLoader"
                    property var shell
                    onShellChanged: {
                        const url = Router.pageUrl("ConversationsPage")
                        const pane = shell
                        if (url.length > 0 && pane)
                            setSource(url, { "desktop": true, "showAgentsTab": pane.agentsAvailable,
                                             "onOpenChat": function(id) { pane.openConversation(id) } })
                    }
                    Binding {
                        when: chatListLoader.item !== null && !!chatListLoader.shell
                        target: chatListLoader.item; property: "selectedConversationId"
                        value: chatListLoader.shell ? chatListLoader.shell.conversationId : ""
                    }
                }
            }
            // The open conversation of the chat section: the chat's messages page in the desktop
            // layout, when the chat package registered it.
            conversationPage: Component {
                Loader {
                    objectName: "conversationPageLoader"
                    property var shell
                    property string conversationId
                    onConversationIdChanged: {
                        const url = Router.pageUrl("MessagesPage")
                        if (url.length > 0 && conversationId.length > 0)
                            setSource(url, { "conversationId": conversationId, "desktop": true })
                    }
                }
            }
            // A new chat with an AI agent: the chat's messages page in the desktop layout for that
            // agent, without a conversation until the first message makes one.
            agentChatPage: Component {
                Loader {
                    objectName: "agentChatPageLoader"
                    property var shell
                    property string agentId
                    onAgentIdChanged: {
                        const url = Router.pageUrl("MessagesPage")
                        if (url.length > 0 && agentId.length > 0)
                            setSource(url, { "conversationId": "", "agentId": agentId, "desktop": true })
                    }
                }
            }
            // The apps section: the launcher's grid; its chat tile switches to the chat section.
            launcherPage: Component {
                Loader {
                    Component.onCompleted: setSource(Router.pageUrl("SuperHomePage"), {
                        "isDesktop": true,
                        "onOpenChat": function() { shell.controller.select(DesktopShellController.Chat) } })
                }
            }
        }
    }

    Loader {
        objectName: "compactLayout"
        anchors.fill: parent
        active: !page.controller.desktopLayout
        sourceComponent: Rectangle {
            color: Theme.backgroundBody
            StackLayout {
                objectName: "compactTabs"
                anchors.fill: parent
                currentIndex: page.controller.currentIndex
                // In index order: conversations, tasks, office, calendar, home.
                Loader {
                    objectName: "tab_conversations"
                    // The conversations with the host's meetings tab, once the chat package
                    // registered its page; else the placeholder.
                    readonly property string url: page.controller.chatAvailable ? Router.pageUrl("ConversationsPage") : ""
                    // Follows the chat application granted or taken away while the page is open.
                    function load() {
                        if (url.length > 0)
                            setSource(url, { "hostTabLabelKey": "meetings", "hostTabDescriptionKey": "folder_meetings_description",
                                             "bottomInset": 64 })
                        else
                            sourceComponent = placeholder
                    }
                    onUrlChanged: load()
                    Component.onCompleted: load()
                    Component { id: placeholder; TabSlot { labelKey: "conversations"; present: page.controller.chatAvailable } }
                }
                // The tasks tab, once the tasks package registered its page; else the placeholder.
                Loader {
                    objectName: "tab_tasks"
                    readonly property string url: page.controller.tasksAvailable ? Router.pageUrl("TaskPage") : ""
                    function load() {
                        if (url.length > 0)
                            setSource(url, { "bottomInset": 64 })
                        else
                            sourceComponent = tasksPlaceholder
                    }
                    onUrlChanged: load()
                    Component.onCompleted: load()
                    Component { id: tasksPlaceholder; TabSlot { labelKey: "tasks"; present: page.controller.tasksAvailable } }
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
                        FloorCarrier { target: officeTabLoader.item && officeTabLoader.item.controller !== undefined ? officeTabLoader.item.controller : null }
                        Component.onCompleted: {
                            if (parent.url.length > 0) {
                                setSource(parent.url, { "withHeader": false, "bottomInset": 64 })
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
                    readonly property string url: page.controller.chatAvailable ? Router.pageUrl("MobileCalendarPage") : ""
                    function load() {
                        if (url.length > 0)
                            setSource(url, { "bottomInset": 84 })
                        else
                            sourceComponent = calendarPlaceholder
                    }
                    onUrlChanged: load()
                    Component.onCompleted: load()
                    Component { id: calendarPlaceholder; TabSlot { labelKey: "calendar"; present: page.controller.chatAvailable } }
                }
                HomePage {
                    objectName: "tab_home"
                    homeSelected: page.controller.homeSelected
                    onOpenChat: function() { page.controller.openChat() }
                    onOpenAgents: function() { page.controller.openAgents() }
                    onOpenMeetings: function() { page.controller.openMeetings() }
                }
            }
            AppBottomNavWidget {
                objectName: "compactTabBar"
                anchors.bottom: parent.bottom
                width: parent.width
                hideOnKeyboard: true
                selectedIndex: page.controller.barPosition
                items: page.controller.barTabs.map(function(tab) {
                    const conversations = tab === MainIncludedController.Conversations
                    const calendar = tab === MainIncludedController.Calendar
                    return {
                        labelKey: ["conversations", "tasks", "office", "calendar", "home"][tab],
                        iconBuilder: function() { return ["navConversations", "navTasks", "navOffice", "calendar", "navHome"][tab] },
                        badgeCount: conversations ? page.controller.unreadConversations : (calendar ? page.controller.unreadMeetings : 0),
                        badgeKey: conversations ? page.controller.unreadConversations + ":" + page.controller.unreadMessages
                                : (calendar ? page.controller.unreadMeetings + ":" + page.controller.unreadMeetingMessages : null)
                    }
                })
                onTabChange: function(position) { page.controller.selectBarPosition(position) }
            }
        }
    }
}
