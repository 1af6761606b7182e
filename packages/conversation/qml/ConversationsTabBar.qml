import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// The strip of conversation tabs: each tab's label and, when its unread number is 1 or more, its
// badge (the plain number, no cap). A tab's badge bounces (450 ms) when asked.
Item {
    id: bar
    objectName: "conversationsTabBar"
    property var tabs: []          // [{id, kind, labelKey}]
    property var counts: ({})      // tab id -> badge number
    property int currentIndex: 0
    signal tabSelected(int index)
    width: parent ? parent.width : 0
    implicitHeight: 43
    function bounce(tabId) {
        for (let i = 0; i < repeater.count; ++i)
            if (bar.tabs[i] && bar.tabs[i].id === tabId) repeater.itemAt(i).bounce()
    }
    Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.border }
    Flickable {
        anchors.fill: parent
        contentWidth: row.width + 10
        flickableDirection: Flickable.HorizontalFlick
        clip: true
        Row {
            id: row
            x: 5
            Repeater {
                id: repeater
                model: bar.tabs
                Item {
                    id: tabItem
                    objectName: "conversationTab_" + modelData.id
                    readonly property int count: bar.counts[modelData.id] || 0
                    property real progress: 1
                    function bounce() { if (count > 0) bouncer.restart() }
                    width: content.width + 22; height: bar.height
                    Accessible.role: Accessible.PageTab
                    Accessible.name: content.label
                    Accessible.description: count > 0 ? String(count) : ""
                    Accessible.selectable: true
                    Accessible.selected: index === bar.currentIndex
                    Accessible.onPressAction: bar.tabSelected(index)
                    FilterTabWidget {
                        id: content
                        x: 11; anchors.verticalCenter: parent.verticalCenter
                        label: I18n.t(modelData.labelKey) + I18n.refresh
                        count: tabItem.count > 0 ? tabItem.count : undefined
                        selected: index === bar.currentIndex
                        badgeScale: FormKit.bounceScale(tabItem.progress)
                    }
                    NumberAnimation { id: bouncer; target: tabItem; property: "progress"; from: 0; to: 1; duration: 450 }
                    Rectangle {
                        visible: index === bar.currentIndex
                        x: 11; anchors.bottom: parent.bottom; height: 3; radius: 1.5
                        width: content.children[0].width; color: Theme.accentBright
                    }
                    MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: bar.tabSelected(index) }
                }
            }
        }
    }
}
