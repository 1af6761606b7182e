import QtQuick
import Tarvo.Relationship
// Everyone the member recently contacted, with a search over them; once the member has typed, the
// list shows the search's results (an empty text searches for everyone).
Item {
    id: page
    objectName: "recentRemindersPage"
    property HomeController controller: HomeController {}
    implicitHeight: Math.min(520, Window.height > 0 ? Window.height - 200 : 520)
    Component.onDestruction: if (page.controller && page.controller.isSearch) page.controller.clearSearch()
    SearchWidget {
        id: search
        objectName: "recentSearch"
        x: 12; width: page.width - 24
        showAdd: false
        onSearch: function(text) { page.controller.searchRecent(text) }
        onClear: function() { page.controller.searchRecent("") }
    }
    Flickable {
        anchors.top: search.bottom; anchors.topMargin: 8
        width: page.width; anchors.bottom: parent.bottom
        contentHeight: list.height
        clip: true
        CategoryRemindersList {
            id: list
            width: page.width
            contacts: page.controller.isSearch ? page.controller.searchResults : page.controller.recentAll
            actionType: 1
            loading: page.controller.remindersLoading
            emptyKey: "empty_contacts"
            limited: false
        }
    }
}
