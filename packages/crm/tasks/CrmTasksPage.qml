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
    readonly property real bottomInset: ScreenUtil.r(48)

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
        const inBoard = page.mapToItem(board, point.x, point.y)
        const i = board.indexAt(inBoard.x + board.contentX, Math.max(0, inBoard.y) + board.contentY)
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
        selected = target
        slide.duration = 320
        slide.from = board.contentX
        slide.to = columnX(target)
        slide.restart()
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

    function columnX(i) {
        const x = i * board.columnWidth
        return Math.max(0, Math.min(x, board.contentWidth - board.width))
    }
    function select(i) {
        if (i === shownIndex) return
        selected = i
        selecting = true
        slide.duration = 300
        slide.from = board.contentX
        slide.to = columnX(i)
        slide.restart()
    }
    Timer { id: edgePause; interval: 320 + 450; onTriggered: page.autoPaging = false }
    NumberAnimation { id: slide; target: board; property: "contentX"; easing.type: Easing.OutCubic; onFinished: page.selecting = false }

    Column {
        id: top
        x: ScreenUtil.r(16); y: ScreenUtil.r(8)
        width: parent.width - 2 * ScreenUtil.r(16)
        spacing: ScreenUtil.r(12)
        MiniAppPageHeader {
            objectName: "crmTasksHeader"
            title: "Tasks"
            subtitle: page.bm.subtitle
            backCallback: function() { Router.pop() }
            MiniAppSquareButton { objectName: "crmTasksAdd"; icon: "plusLine"; tapCallback: function() { CrmNav.comingSoon() }; Accessible.role: Accessible.Button; Accessible.name: "Add" }
        }
        Flickable {
            objectName: "crmTaskFilters"
            visible: page.bm.state === "board"
            width: parent.width; height: ScreenUtil.r(36)
            contentWidth: chipRow.width
            flickableDirection: Flickable.HorizontalFlick
            clip: true
            Row {
                id: chipRow
                spacing: ScreenUtil.r(8)
                CrmChip { label: "Assigned to me"; icon: "chevronDown"; trailingIcon: true }
                CrmChip { label: "Due date"; icon: "chevronDown"; trailingIcon: true }
                CrmChip { label: "Filters"; icon: "slidersIcon" }
                CrmChip { label: "Sort"; icon: "repeat" }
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
        anchors.top: top.bottom; anchors.topMargin: ScreenUtil.r(16); anchors.bottom: parent.bottom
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

    ListView {
        id: board
        objectName: "crmTaskBoard"
        visible: page.bm.state === "board"
        anchors.top: top.bottom; anchors.topMargin: ScreenUtil.r(12); anchors.bottom: parent.bottom; anchors.bottomMargin: ScreenUtil.r(12)
        width: parent.width
        orientation: ListView.Horizontal
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        snapMode: ListView.SnapToItem
        interactive: !page.dragging
        readonly property real columnWidth: width * 0.86
        model: page.columns
        onMovementEnded: if (!page.selecting) {
            const i = Math.max(0, Math.min(page.columns.length - 1, Math.round(contentX / columnWidth)))
            page.selected = contentX >= contentWidth - width - 1 ? page.columns.length - 1 : i
        }
        delegate: Item {
            required property var modelData
            required property int index
            width: board.columnWidth; height: board.height
            CrmTaskColumn {
                x: index === 0 ? ScreenUtil.r(16) : ScreenUtil.r(5)
                width: parent.width - x - (index === page.columns.length - 1 ? ScreenUtil.r(16) : ScreenUtil.r(5))
                height: parent.height
                status: modelData
                board: page
                bm: page.bm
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
    }
}
