import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Relationship
// Every reminder of the member's network in three tabs, starting at the tab chosen on the home.
Item {
    id: page
    objectName: "remindersPage"
    property int initialTab: 0
    property HomeController controller: HomeController {}
    implicitHeight: Math.min(520, Window.height > 0 ? Window.height - 200 : 520)
    YourRemindersSection {
        width: page.width
        currentIndex: page.initialTab
        lists: [page.controller.missedAll, page.controller.upcomingAll, page.controller.thisWeekAll]
        loading: page.controller.remindersLoading
    }
}
