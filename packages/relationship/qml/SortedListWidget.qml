import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// A letter-indexed list over a keyed rows model (each row read as `row`): each row map may carry
// "showHeader" and "tag" (the letter its section header shows), and `letters` ([{letter, row}])
// fill the index bar at the right; dragging on the bar jumps to that letter and shows it in a hint
// bubble. A row that stays keeps its item, so the list keeps its place while rows change.
Item {
    id: sorted
    property var model: null
    property var letters: []
    // A row: its root declares `property var modelData` and `property int index`, bound on load.
    property Component rowDelegate: null
    property real headerHeight: 40
    property real firstHeaderHeight: 56
    property real firstHeaderTop: 8
    // How the section headers and the index bar are drawn: the contact picker's by default (a
    // divider over every header but the first, grey medium 18 letters, indigo index letters).
    property bool dividers: true
    property font letterFont: TextStyles.medium(Theme.fontTitle)
    property color letterColor: Theme.textTertiary
    property font indexFont: TextStyles.regular(Theme.fontSubtitle)
    property color indexColor: Theme.textIndigo
    // The letter being dragged to on the index bar, when set, in its own style.
    property font indexCurrentFont: indexFont
    property color indexCurrentColor: indexColor
    readonly property alias list: listView

    ListView {
        id: listView
        objectName: "sortedList"
        anchors.fill: parent
        anchors.rightMargin: 16 + ScreenUtil.w(16)
        clip: true
        model: sorted.model
        delegate: Column {
            id: entry
            required property var row
            required property int index
            objectName: "sortedListRow"
            width: listView.width
            // The first section's header is 56 high with 8 on top; every other one is 40 high
            // under a divider and a 13 gap.
            Item {
                id: header
                readonly property bool first: entry.index === 0
                visible: entry.row.showHeader === true
                objectName: "sortedListHeader"
                width: parent.width
                readonly property real above: sorted.dividers && !first ? 1 + 13 : 0
                height: visible ? (first ? sorted.firstHeaderHeight : above + sorted.headerHeight) : 0
                Rectangle {
                    visible: sorted.dividers && !header.first
                    x: ScreenUtil.w(16); width: parent.width - x - ScreenUtil.w(48); height: 1
                    color: Theme.divider
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "sortedListLetter"
                    x: ScreenUtil.w(16)
                    y: header.first ? sorted.firstHeaderTop + (sorted.firstHeaderHeight - sorted.firstHeaderTop - height) / 2
                                    : header.above + (sorted.headerHeight - height) / 2
                    text: entry.row.tag || ""
                    font: sorted.letterFont; color: sorted.letterColor
                }
            }
            Loader {
                width: parent.width
                sourceComponent: sorted.rowDelegate
                onLoaded: {
                    item.modelData = Qt.binding(function() { return entry.row })
                    item.index = Qt.binding(function() { return entry.index })
                    item.width = Qt.binding(function() { return width })
                }
            }
        }
    }

    Column {
        id: bar
        objectName: "sortedListIndex"
        anchors.right: parent.right; anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        Repeater {
            model: sorted.letters
            delegate: Text {
                textFormat: Text.PlainText
                required property var modelData
                required property int index
                readonly property bool current: drag.pressed && drag.current === index
                width: ScreenUtil.w(16); height: 18
                horizontalAlignment: Text.AlignHCenter
                text: modelData.letter
                font: current ? sorted.indexCurrentFont : sorted.indexFont
                color: current ? sorted.indexCurrentColor : sorted.indexColor
            }
        }
    }
    MouseArea {
        id: drag
        property int current: -1
        anchors.fill: bar
        function jump(y) {
            const i = Math.max(0, Math.min(sorted.letters.length - 1, Math.floor(y / 18)))
            if (i === current || sorted.letters.length === 0) return
            current = i
            listView.positionViewAtIndex(sorted.letters[i].row, ListView.Beginning)
        }
        onPressed: function(mouse) { jump(mouse.y) }
        onPositionChanged: function(mouse) { jump(mouse.y) }
        onReleased: current = -1
    }
    Rectangle {
        objectName: "sortedListHint"
        visible: drag.pressed && drag.current >= 0
        anchors.centerIn: parent
        width: 72; height: 72; radius: 6
        color: Theme.tourShade
        Text {
            textFormat: Text.PlainText
            anchors.centerIn: parent
            text: drag.current >= 0 && drag.current < sorted.letters.length ? sorted.letters[drag.current].letter : ""
            font: TextStyles.medium(24); color: Theme.textOnAccent
        }
    }
}
