import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Relationship
// Everyone the member recently contacted.
Item {
    id: page
    objectName: "recentRemindersPage"
    property HomeController controller: HomeController {}
    implicitHeight: Math.min(520, Window.height > 0 ? Window.height - 200 : 520)
    Flickable {
        anchors.fill: parent
        contentHeight: list.height
        clip: true
        CategoryRemindersList {
            id: list
            width: page.width
            contacts: page.controller.recentAll
            actionType: 1
            loading: page.controller.remindersLoading
            emptyKey: "empty_contacts"
        }
    }
}
