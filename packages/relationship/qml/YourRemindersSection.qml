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
    CategoryRemindersList {
        id: shown
        objectName: "remindersTabList"
        width: section.width
        contacts: section.lists[section.currentIndex] || []
        loading: section.loading
        emptyKey: "empty_reminders"
        onTap: section.onItemTap
        Behavior on opacity { NumberAnimation { duration: 250 } }
    }
}
