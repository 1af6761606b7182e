import QtQuick
import Tarvo.UiKit
import Tarvo.Relationship
// Every reminder of the member's network in three tabs, starting at the tab chosen on the home;
// above them a search over the member's own contacts, whose hits every tab lists while it lasts.
Item {
    id: page
    objectName: "remindersPage"
    property int initialTab: 0
    property HomeController controller: HomeController {}
    implicitHeight: Math.min(520, Window.height > 0 ? Window.height - 200 : 520)
    Component.onDestruction: if (page.controller && page.controller.isSearch) page.controller.clearSearch()
    SearchWidget {
        id: search
        objectName: "remindersSearch"
        width: page.width
        showAdd: false
        onSearch: function(text) { page.controller.searchReminders(text) }
        onClear: function() { page.controller.clearSearch() }
    }
    Flickable {
        anchors.top: search.bottom; anchors.topMargin: 8
        width: page.width; anchors.bottom: parent.bottom
        contentHeight: section.height
        clip: true
        YourRemindersSection {
            id: section
            width: page.width
            currentIndex: page.initialTab
            lists: page.controller.isSearch
                   ? [page.controller.searchResults, page.controller.searchResults, page.controller.searchResults]
                   : [page.controller.missedAll, page.controller.upcomingAll, page.controller.thisWeekAll]
            loading: page.controller.remindersLoading
            limited: false
        }
    }
    // Over the page while a search is on its way.
    BusyLayer {
        objectName: "remindersBusy"
        anchors.fill: parent
        pendingIds: ["searchContacts"]
        z: 1
    }
}
