import QtQuick
import QtQuick.Window
import Tarvo.UiKit
import Tarvo.Desktop
import Tarvo.Localization
import Tarvo.Crm
// The CRM's task board: one column per status at 86% of the width, the board strip above them.
// A card held for half a second can be dragged onto another column, which changes its status
// (shown at once; a refusal puts it back and says so). Near a window edge the drag pages the
// board. The filter chips and the add buttons do nothing yet.
Rectangle {
    id: page
    objectName: "crmTasksPage"
    property string routeName
    color: CrmColors.page
    readonly property CrmTaskBoardModel bm: CrmTaskBoardModel {}
    readonly property var columns: bm.columns
    property int selected: 0
    readonly property int shownIndex: Math.max(0, Math.min(selected, columns.length - 1))
    property bool selecting: false
    property bool autoPaging: false

    // ---- Dragging a card ----
    property bool dragging: false
    property var dragCard: null
    property string dragFrom: ""
    property string hoverKey: ""
    property real grabX: 0
    property real grabY: 0

    function startDrag(item, card, key, x, y) {
        dragCard = card
        dragFrom = key
        hoverKey = key
        grabX = x; grabY = y
        const at = item.mapToItem(page, 0, 0)
        ghost.width = item.width
        ghost.x = at.x; ghost.y = at.y
        dragging = true
    }
    function keyAt(point) {
        const i = board.pageAt(page, point.x, point.y)
        return i >= 0 && i < columns.length ? columns[i].key : ""
    }
    function dragMove(point) {
        ghost.x = point.x - grabX
        ghost.y = point.y - grabY
        hoverKey = keyAt(point)
        edgePage(point)
    }
    function edgePage(point) {
        if (autoPaging) return
        const win = page.mapToItem(null, point.x, point.y)
        const w = page.Window.window ? page.Window.window.width : page.width
        const edge = ScreenUtil.r(40)
        const direction = win.x > w - edge ? 1 : (win.x < edge ? -1 : 0)
        if (direction === 0) return
        const target = shownIndex + direction
        if (target < 0 || target >= columns.length) return
        autoPaging = true
        board.slideToPage(target, 320)   // `selected` follows when the board reports the page
        edgePause.restart()
    }
    function endDrag() {
        const card = dragCard, from = dragFrom, to = hoverKey
        dragging = false
        dragCard = null
        // After the release is handled: the move rebuilds the columns and their cards.
        if (card && to !== "" && to !== from) Qt.callLater(() => bm.move(card.id, from, to))
    }
    function cancelDrag() { dragging = false; dragCard = null }

    function select(i) {
        if (i === shownIndex) return
        selected = i
        selecting = true
        board.slideToPage(i, 300, function() { page.selecting = false })
    }
    function pageChanged(i) {
        if (!selecting && i !== selected) selected = i
    }
    Timer { id: edgePause; interval: 320 + 450; onTriggered: page.autoPaging = false }

    // The header, the filter row and the strip stay pinned above the columns; without columns
    // only the header shows, the state below it.
    MiniAppBoardPage {
        id: board
        objectName: "crmTaskBoard"
        viewportFraction: 0.86
        swipeEnabled: !page.dragging
        columnCount: page.bm.state === "board" ? page.columns.length : 0
        pageChanged: function(i) { page.pageChanged(i) }
        columnBuilder: Component {
            CrmTaskColumn {
                property int columnIndex
                status: page.columns[columnIndex] || ({})
                board: page
                bm: page.bm
            }
        }
        MiniAppPageHeader {
            objectName: "crmTasksHeader"
            title: "Tasks"
            subtitle: page.bm.subtitle
            backCallback: function() { Router.pop() }
            MiniAppSquareButton { objectName: "crmTasksAdd"; icon: "plusLine"; tapCallback: function() { CrmNav.comingSoon() }; Accessible.role: Accessible.Button; Accessible.name: "Add" }
        }
        MiniAppFullBleed {
            visible: page.bm.state === "board"
            Flickable {
                objectName: "crmTaskFilters"
                width: parent.width; height: ScreenUtil.r(36)
                contentWidth: chipRow.width + 32
                flickableDirection: Flickable.HorizontalFlick
                clip: true
                Row {
                    id: chipRow
                    x: 16
                    spacing: ScreenUtil.r(8)
                    CrmChip { label: "Assigned to me"; icon: "chevronDown"; trailingIcon: true }
                    CrmChip { label: "Due date"; icon: "chevronDown"; trailingIcon: true }
                    CrmChip { label: "Filters"; icon: "slidersIcon" }
                    CrmChip { label: "Sort"; icon: "swapVertical" }
                }
            }
        }
        MiniAppBoardStrip {
            objectName: "crmTaskStrip"
            visible: page.bm.state === "board"
            columnTitles: page.columns.map(c => c.label)
            columnColors: page.columns.map(c => c.color)
            currentIndex: page.shownIndex
            selectCallback: function(i) { page.select(i) }
        }
    }

    // No columns: loading, failed, or a board without statuses.
    Item {
        y: board.headerHeight + ScreenUtil.r(16)
        height: parent.height - y
        x: ScreenUtil.r(16); width: parent.width - 2 * ScreenUtil.r(16)
        visible: page.bm.state !== "board"
        LoadingIndicatorWidget { anchors.horizontalCenter: parent.horizontalCenter; y: ScreenUtil.r(24); visible: page.bm.state === "loading"; color: CrmColors.accent }
        MiniAppEmptyCard {
            objectName: "crmTasksEmpty"
            visible: page.bm.state === "failed" || page.bm.state === "empty"
            width: parent.width
            title: page.bm.state === "failed" ? "Couldn't load the tasks" : "No tasks yet"
            subtitle: page.bm.state === "failed" ? "Check the connection and try again." : "Tasks set up in the CRM show here."
            Text {
                visible: page.bm.state === "failed"
                text: "Try again"; font: MiniAppText.small(700); color: CrmColors.accent
                CrmTapArea { name: "Try again"; onTapped: page.bm.reload() }
            }
        }
    }

    CrmTaskCard {
        id: ghost
        objectName: "crmTaskDragGhost"
        visible: page.dragging
        z: 10
        card: page.dragCard || ({})
        rotation: 0.03 * 180 / Math.PI
        scale: 1.02
        border.color: CrmColors.accent
        CrmLiftShadow {}
    }
}
