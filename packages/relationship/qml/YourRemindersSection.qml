import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// The reminders in three tabs (missed, upcoming, this week, in that order); the shown list cross-
// fades when the tab changes.
Column {
    id: section
    objectName: "yourRemindersSection"
    property var lists: [[], [], []]
    property int currentIndex: 0
    property bool loading: false
    property var onTabChanged: null
    property var onItemTap: null
    // On a card (the home) the section's height follows its list in an animation.
    property bool animateHeight: false
    // False on a page of its own, whose lists are whole: their empty state is the full block.
    property bool limited: true
    readonly property var titleKeys: ["missed", "upcoming", "this_week"]
    spacing: 0

    MiniAppTabBar {
        objectName: "remindersTabs"
        width: section.width
        tabs: { I18n.refresh; return section.titleKeys.map(function(k) { return { label: I18n.t(k) } }) }
        selectedIndex: section.currentIndex
        // With a handler the owner moves the tab (its binding of currentIndex stays, so a tour
        // can move it too); without one the section keeps the tab itself.
        onSelected: function(index) {
            if (section.onTabChanged) section.onTabChanged(index)
            else section.currentIndex = index
        }
    }
    Rectangle { width: section.width; height: 1; color: Theme.divider }
    // The shown tab's list; the list of the tab left fades out over it while the new one fades
    // in (250 ms). On the home card the height follows the list over 350 ms.
    Item {
        id: content
        width: section.width
        height: shown.height
        clip: true
        Behavior on height {
            enabled: section.animateHeight
            NumberAnimation { duration: 350; easing.type: Easing.InOutQuad }
        }
        CategoryRemindersList {
            id: leaving
            objectName: "remindersLeavingList"
            width: section.width
            visible: opacity > 0
            opacity: 0
            enabled: false
            rowPrefix: "leavingReminderContact"
            emptyKey: "empty_reminders"
            limited: section.limited
        }
        CategoryRemindersList {
            id: shown
            objectName: "remindersTabList"
            width: section.width
            contacts: section.lists[section.currentIndex] || []
            loading: section.loading
            emptyKey: "empty_reminders"
            limited: section.limited
            onTap: section.onItemTap
        }
    }
    // The tab whose list is on screen, so a change knows which list leaves.
    property int shownIndex: -1
    Component.onCompleted: section.shownIndex = section.currentIndex
    onCurrentIndexChanged: {
        if (section.shownIndex < 0 || section.shownIndex === section.currentIndex) return
        leaving.contacts = section.lists[section.shownIndex] || []
        section.shownIndex = section.currentIndex
        leaving.opacity = 1
        shown.opacity = 0
        crossFade.restart()
    }
    ParallelAnimation {
        id: crossFade
        NumberAnimation { target: leaving; property: "opacity"; to: 0; duration: 250 }
        NumberAnimation { target: shown; property: "opacity"; to: 1; duration: 250 }
        onFinished: leaving.contacts = []
    }
}
