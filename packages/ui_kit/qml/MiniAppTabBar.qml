import QtQuick
import Tarvo.UiKit
// The horizontally scrolling text tabs of mini-app pages: the selected tab is bold and underlined
// in green, a tab may carry a count chip. When `selectedIndex` changes from outside, the strip
// scrolls that tab to its middle (250 ms).
//
// `tabs`: [{ label, count }], labels shown as given (callers translate them).
Rectangle {
    id: bar
    objectName: "miniAppTabBar"
    property var tabs: []
    property int selectedIndex: 0
    property var onSelected: null
    property real fontSize: 14
    property real spacing: 20
    property color backgroundColor: Theme.transparent
    width: parent ? parent.width : 360
    height: 47
    color: backgroundColor

    Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.border }
    onSelectedIndexChanged: Qt.callLater(scrollToSelected)
    function scrollToSelected() {
        if (selectedIndex < 0 || selectedIndex >= strip.count) return
        const tab = strip.itemAt(selectedIndex)
        if (tab === null || tab === undefined) return
        // The selected label just turned bold: lay the strip out before measuring.
        for (let i = 0; i < strip.count; ++i) strip.itemAt(i).relayout()
        row.forceLayout()
        const target = tab.x + tab.width / 2 - flick.width / 2 + flick.leftMargin
        scroller.to = Math.max(-flick.leftMargin, Math.min(target - flick.leftMargin, flick.contentWidth + flick.rightMargin - flick.width))
        scroller.restart()
    }

    Flickable {
        id: flick
        objectName: "miniAppTabStrip"
        anchors.fill: parent
        leftMargin: 16; rightMargin: 16
        contentWidth: row.width
        flickableDirection: Flickable.HorizontalFlick
        clip: true
        NumberAnimation { id: scroller; objectName: "miniAppTabGlide"; target: flick; property: "contentX"; duration: 250; easing.type: Easing.OutCubic }
        Row {
            id: row
            spacing: bar.spacing
            Repeater {
                id: strip
                model: bar.tabs.length
                delegate: Item {
                    id: tab
                    required property int index
                    objectName: "miniAppTab" + index
                    readonly property bool selected: index === bar.selectedIndex
                    readonly property var tabData: bar.tabs[index]
                    width: content.width + 4
                    height: 46
                    function relayout() { content.forceLayout() }
                    Row {
                        id: content
                        x: 2
                        y: (tab.height - height) / 2
                        spacing: 7
                        Text {
                            textFormat: Text.PlainText
                            objectName: "miniAppTabLabel"
                            text: tab.tabData.label
                            font: TextStyles.weighted(tab.selected ? 700 : 500, bar.fontSize)
                            color: tab.selected ? Theme.textTitle : Theme.textBody
                        }
                        Rectangle {
                            objectName: "miniAppTabCount"
                            visible: tab.tabData.count !== undefined && tab.tabData.count !== null && String(tab.tabData.count).length > 0
                            y: (content.height - height) / 2
                            width: countText.implicitWidth + 14; height: countText.implicitHeight + 2
                            radius: 9
                            color: tab.selected ? Theme.accentTab : Theme.surfaceTabRest
                            Text { id: countText; textFormat: Text.PlainText; anchors.centerIn: parent; text: tab.tabData.count === undefined ? "" : String(tab.tabData.count)
                                   font: TextStyles.black(Theme.fontCaption); color: tab.selected ? Theme.accentDeep : Theme.textBody }
                        }
                    }
                    Rectangle { y: tab.height - 3; width: tab.width; height: 3; color: tab.selected ? Theme.accentMiniApp : Theme.transparent }
                    MouseArea {
                        anchors.fill: parent
                        Accessible.role: Accessible.PageTab
                        Accessible.name: tab.tabData.label
                        Accessible.onPressAction: if (bar.onSelected) bar.onSelected(tab.index)
                        onClicked: if (bar.onSelected) bar.onSelected(tab.index)
                    }
                }
            }
        }
    }
}
