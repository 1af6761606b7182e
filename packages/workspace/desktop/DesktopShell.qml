import QtQuick
import QtQuick.Layouts
import Tarvo.UiKit
import Tarvo.Account
import Tarvo.Workspace

// The desktop-sized main page: the navigation rail beside eight sections that all stay alive, the
// rail only choosing which one shows, so each keeps its scroll position and selection.
// The sections' pages come from the features that build them: each `…Page` below is that slot,
// and a slot nobody has filled shows an empty themed placeholder.
Rectangle {
    id: shell
    objectName: "desktopShell"
    // Whether the member has the chat application (the main page host decides).
    property bool chatAvailable: false

    // Slots of the sections' pages. The chat pane's pages are given the shell's controller as
    // `shell`; the conversation page also `conversationId`, the agent chat `agentId`.
    property Component officePage
    property Component chatListPage
    property Component conversationPage
    property Component agentChatPage
    property Component activityPage
    property Component tasksPage
    property Component calendarPage
    property Component mailPage
    property Component crmPage
    property Component launcherPage

    readonly property alias controller: shellState
    color: Theme.surface

    DesktopShellController {
        id: shellState
        chatAvailable: shell.chatAvailable
        crmAvailable: CurrentUser.hasCrmApp
        agentsAvailable: CurrentUser.hasSquadApp
    }

    DesktopRail {
        id: rail
        anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
        controller: shellState
    }

    StackLayout {
        id: sections
        objectName: "desktopSections"
        anchors { left: rail.right; right: parent.right; top: parent.top; bottom: parent.bottom }
        currentIndex: shellState.shown

        DesktopSectionSlot { objectName: "officeSection"; shown: shellState.shown === DesktopShellController.Office; page: shell.officePage; titleKey: "office"; icon: "navOffice" }
        DesktopChatPane {
            objectName: "chatSection"
            controller: shellState
            listWanted: shellState.shown === DesktopShellController.Chat
                        || shellState.shown === DesktopShellController.Apps
            listPage: shell.chatListPage
            conversationPage: shell.conversationPage
            agentChatPage: shell.agentChatPage
        }
        DesktopSectionSlot { objectName: "activitySection"; shown: shellState.shown === DesktopShellController.Activity; page: shell.activityPage; titleKey: "activity"; icon: "notification" }
        DesktopSectionSlot {
            objectName: "tasksSection"
            shown: shellState.shown === DesktopShellController.Tasks
            page: shell.tasksPage
            titleKey: "tasks"; icon: "navTasks"
        }
        DesktopSectionSlot { objectName: "calendarSection"; shown: shellState.shown === DesktopShellController.Calendar; page: shell.calendarPage; titleKey: "calendar"; icon: "calendar" }
        DesktopSectionSlot { objectName: "mailSection"; shown: shellState.shown === DesktopShellController.Mail; page: shell.mailPage; titleKey: "mail"; icon: "mailIcon" }
        // Built the first time the member opens it with the CRM application, kept from then on.
        DesktopSectionSlot {
            objectName: "crmSection"
            property bool built: false
            readonly property bool wanted: shellState.crmVisited && shellState.crmAvailable
            onWantedChanged: if (wanted) built = true
            Component.onCompleted: built = wanted
            empty: !built
            eager: true
            page: built ? shell.crmPage : null
            titleKey: "crm"; icon: "tileCrm"
        }
        Item {
            id: apps
            objectName: "appsSection"
            readonly property bool shown: shellState.shown === DesktopShellController.Apps
            // The today panel is made the first time the section shows, as the launcher is.
            property bool visited: false
            onShownChanged: if (shown) visited = true
            Component.onCompleted: if (shown) visited = true
            DesktopSectionSlot {
                anchors { left: parent.left; top: parent.top; bottom: parent.bottom; right: today.left }
                shown: apps.shown
                page: shell.launcherPage
                titleKey: "apps"; icon: "category"
            }
            Loader {
                id: today
                anchors { right: parent.right; top: parent.top; bottom: parent.bottom }
                width: 340
                active: apps.visited
                sourceComponent: DesktopTodayPanel {
                    chatAvailable: shellState.chatAvailable
                    onOpenTasks: shellState.openTasks()
                    onOpenTask: taskId => shellState.openTaskElsewhere(taskId)
                    onOpenChats: shellState.select(DesktopShellController.Chat)
                    onOpenChat: conversationId => shellState.openChat(conversationId)
                }
            }
        }
    }
}
