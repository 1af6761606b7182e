import QtQuick
import Tarvo.UiKit
// A scrollable row of filter tabs aligned to the start, a 3-thick teal underline under the
// current one, a light grey line along the bottom. `currentIndex` is the owner's; a press marks
// its tab at once and reports `tabSelected`, and a later `currentIndex` from the owner moves the
// mark back to it.
Item {
    id: bar
    property var tabs: []              // [{label, count}]
    property int currentIndex: 0
    property int shownIndex: currentIndex
    onCurrentIndexChanged: shownIndex = currentIndex
    signal tabSelected(int index)
    width: parent ? parent.width : 0
    height: 43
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
                model: bar.tabs
                Item {
                    objectName: "filterTab" + index
                    width: content.width + 22; height: bar.height
                    Accessible.role: Accessible.PageTab
                    Accessible.name: modelData.label
                    Accessible.description: modelData.count !== undefined && modelData.count !== null ? String(modelData.count) : ""
                    Accessible.selectable: true
                    Accessible.selected: index === bar.shownIndex
                    Accessible.onPressAction: { bar.shownIndex = index; bar.tabSelected(index) }
                    FilterTabWidget {
                        id: content
                        x: 11; anchors.verticalCenter: parent.verticalCenter
                        label: modelData.label; count: modelData.count; selected: index === bar.shownIndex
                    }
                    Rectangle {
                        visible: index === bar.shownIndex
                        x: 11; anchors.bottom: parent.bottom; height: 3; radius: 1.5
                        width: content.children[0].width; color: Theme.accentBright
                    }
                    MouseArea { anchors.fill: parent; onClicked: { bar.shownIndex = index; bar.tabSelected(index) } }
                }
            }
        }
    }
}
