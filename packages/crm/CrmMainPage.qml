import QtQuick
import QtQml.Models
import Tarvo.UiKit
import Tarvo.Desktop
import Tarvo.Crm
// The CRM's home: the mini-app bar, then four tabs (Overview, Chats, Opportunities, More) that
// are built when first shown and then kept, swiped sideways or chosen in the bottom bar. A tap
// animates across the tabs in between without selecting them on the way.
Rectangle {
    id: page
    objectName: "crmMainPage"
    property string routeName
    color: CrmColors.page
    property int current: 0
    property bool animating: false
    property var visited: [true, false, false, false]
    // The inbox's controller lives with the main page, so the Chats badge counts from the start.
    readonly property CrmChatsModel chats: CrmChatsModel {}
    readonly property var tabs: [
        { label: "Overview", icon: "category" },
        { label: "Chats", icon: "chatSimpleIcon" },
        { label: "Opportunities", icon: "briefcaseInteraction" },
        { label: "More", icon: "moreSquare" }
    ]

    function visit(i) {
        if (visited[i]) return
        const v = visited.slice(); v[i] = true; visited = v
    }
    // A tap: select at once, then animate to the page; the pages passed on the way are ignored.
    function select(i) {
        if (i === current) return
        current = i
        visit(i)
        animating = true
        slide.from = pages.contentX
        slide.to = i * pages.width
        slide.restart()
    }
    // A swipe that settled on another page selects it.
    function onPageChanged(i) {
        if (animating || i === current) return
        current = i
        visit(i)
    }
    function openModule(target) {
        switch (target) {
        case "tasks": CrmNav.openTasksPage(); break
        case "meetings": CrmNav.openMeetingsPage(); break
        case "leads": CrmNav.openPipelinePage(true, true); break
        case "opportunities": select(2); break
        case "contacts": CrmNav.openContactsPage(false); break
        case "companies": CrmNav.openContactsPage(true); break
        default: break
        }
    }

    MiniAppNavBarWidget {
        id: bar
        appIcon: "tileCrm"; title: "CRM"
        iconSquareColor: CrmColors.lavender
        barColor: CrmColors.page
        closeCallback: function() { Router.pop() }
    }

    ListView {
        id: pages
        objectName: "crmTabPages"
        anchors.top: bar.bottom; anchors.bottom: nav.top
        width: parent.width
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        interactive: !page.animating
        model: tabModel
        onCurrentIndexChanged: page.onPageChanged(currentIndex)
        NumberAnimation {
            id: slide
            target: pages; property: "contentX"; duration: 280; easing.type: Easing.OutCubic
            onFinished: { pages.currentIndex = page.current; page.animating = false }
        }
    }

    ObjectModel {
        id: tabModel
        MiniAppTabHost {
            objectName: "crmTabOverview"
            width: pages.width; height: pages.height
            Loader { anchors.fill: parent; active: page.visited[0]; sourceComponent: Component { CrmOverviewPage {} } }
        }
        MiniAppTabHost {
            objectName: "crmTabChats"
            width: pages.width; height: pages.height
            Loader { anchors.fill: parent; active: page.visited[1]; sourceComponent: Component { CrmChatsPage { chats: page.chats } } }
        }
        MiniAppTabHost {
            objectName: "crmTabOpportunities"
            width: pages.width; height: pages.height
            Loader { anchors.fill: parent; active: page.visited[2]; sourceComponent: Component { CrmPipelinePage { asList: true; leads: false; hasBack: false } } }
        }
        MiniAppTabHost {
            objectName: "crmTabMore"
            width: pages.width; height: pages.height
            Loader { anchors.fill: parent; active: page.visited[3]; sourceComponent: Component { CrmMorePage { onOpen: function(target) { page.openModule(target) } } } }
        }
    }

    CrmBottomNav {
        id: nav
        anchors.bottom: parent.bottom
        tabs: page.tabs
        current: page.current
        unread: page.chats.unreadTotal
        onSelect: function(i) { page.select(i) }
        onCreate: CrmNav.showCreateSheet()
    }
}
