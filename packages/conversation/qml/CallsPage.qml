import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
import Tarvo.Conversation

// The member's call history: all calls and missed calls in two tabs, each a pull-to-refresh list
// that loads more at its end. A row calls the conversation again; its message button opens it.
Rectangle {
    id: page
    objectName: "callsPage"
    property string routeName
    readonly property CallsController controller: state.controller
    color: Theme.background
    Accessible.role: Accessible.Pane
    Accessible.name: I18n.t("calls_key") + I18n.refresh

    CallsPageState { id: state }

    SimpleNavBar {
        id: header
        objectName: "callsHeader"
        width: parent.width
        titleKey: "calls_key"
        onPressBackButton: () => Router.pop()
    }

    // ---- Tabs ----
    Row {
        id: tabBar
        objectName: "callsTabs"
        anchors.top: header.bottom
        width: parent.width
        height: 44
        Repeater {
            model: ["all_key", "missed"]
            delegate: Item {
                id: tabItem
                required property string modelData
                required property int index
                readonly property bool selected: pages.currentIndex === index
                objectName: "callsTab_" + modelData
                width: tabBar.width / 2; height: tabBar.height
                Accessible.role: Accessible.PageTab
                Accessible.name: I18n.t(modelData) + I18n.refresh
                Text {
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    text: I18n.t(tabItem.modelData) + I18n.refresh
                    font: tabItem.selected ? TextStyles.bold(Theme.fontBody) : TextStyles.medium(Theme.fontBody)
                    color: tabItem.selected ? Theme.textPrimary : Theme.textSecondary
                }
                Rectangle {
                    anchors.bottom: parent.bottom; anchors.horizontalCenter: parent.horizontalCenter
                    width: parent.width * 0.5; height: 2; radius: 1
                    color: Theme.accent
                    visible: tabItem.selected
                }
                MouseArea { anchors.fill: parent; onClicked: pages.currentIndex = tabItem.index }
            }
        }
    }
    Rectangle { anchors.top: tabBar.bottom; width: parent.width; height: 1; color: Theme.divider }

    SwipeView {
        id: pages
        objectName: "callsPages"
        anchors { top: tabBar.bottom; topMargin: 1; left: parent.left; right: parent.right; bottom: parent.bottom }
        clip: true
        CallsTabPage {
            controller: page.controller
            which: CallsController.All
            rows: page.controller.allRows
            loading: page.controller.allLoading
            hasMore: page.controller.allHasMore
            emptyKey: "calls_empty"
        }
        CallsTabPage {
            controller: page.controller
            which: CallsController.Missed
            rows: page.controller.missedRows
            loading: page.controller.missedLoading
            hasMore: page.controller.missedHasMore
            emptyKey: "missed_calls_empty"
        }
    }
}
