import QtQuick
import Tarvo.Desktop
import Tarvo.Account
import Tarvo.Workspace
// The signed-in member's page: the desktop shell in a window at least 900 wide, otherwise the
// compact layout's five tabs (MainCompactLayout.qml). The sections' own pages come with their
// packages; each slot below is where its page goes.
Item {
    id: page
    objectName: "mainIncludedPage"
    property string routeName
    readonly property MainIncludedController controller: MainIncludedController { width: page.width }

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

    // The office: the office package's page, with its own header in the desktop shell and
    // without it in the compact office tab.
    Component {
        id: officeSection
        Loader {
            id: officeSectionLoader
            objectName: "officeSectionPage"
            Component.onCompleted: setSource(Router.pageUrl("OfficePage"), { withHeader: true })
            OfficeFloorCarrier { controller: page.controller; target: officeSectionLoader.item ? officeSectionLoader.item.controller : null }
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
            // A tapped message notification's conversation, in the chat section.
            Connections {
                target: page.controller
                function onConversationRequested(conversationId) { shell.controller.openChat(conversationId) }
            }
            // The CRM section's home and the apps section's grid are read from their files when
            // their sections first show, not with this page.
            crmPage: Component { Loader { source: Router.pageUrl("DesktopHomePage") } }
            officePage: Router.pageUrl("OfficePage").length > 0 ? officeSection : null
            // The mail section: the mail page embedded, once the mail package registered it.
            mailPage: Router.pageUrl("MailMainPage").length > 0 ? mailSection : null
            // The activity section: the feed's page once its package registered it (the rail's
            // tile counts the feed's unread entries without it).
            activityPage: Router.pageUrl("ActivityPage").length > 0 ? activitySection : null
            Component {
                id: activitySection
                Loader {
                    objectName: "activitySectionPage"
                    Component.onCompleted: setSource(Router.pageUrl("ActivityPage"))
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
                    // The agents tab comes and goes with the AI agents application.
                    Binding {
                        when: chatListLoader.item !== null && !!chatListLoader.shell
                        target: chatListLoader.item; property: "showAgentsTab"
                        value: chatListLoader.shell ? chatListLoader.shell.agentsAvailable : false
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

    // The compact layout is its own file, read when a narrow window first shows it: its home
    // page, tab bar and tabs are not read with the desktop layout. Nor before the page has a
    // width: a page is made before its window sizes it, and a width of 0 is no narrow window.
    // The loader is given the controller again at every showing, since it keeps no initial
    // properties once it made its item.
    Loader {
        id: compactLayout
        objectName: "compactLayout"
        anchors.fill: parent
        readonly property bool shown: page.controller.width > 0 && !page.controller.desktopLayout
        function show() {
            if (shown)
                setSource(Qt.resolvedUrl("MainCompactLayout.qml"), { "controller": page.controller })
            else
                source = ""
        }
        onShownChanged: show()
        Component.onCompleted: show()
    }
}
