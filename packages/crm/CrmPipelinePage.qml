import QtQuick
import QtQuick.Window
import Tarvo.UiKit
import Tarvo.Desktop
import Tarvo.Crm
// One pipeline's opportunities, as stage columns (the board) or one list: the header with search
// and create, the chip row (pipeline, stages on the list, filters, sort), then the body. A card
// held for half a second on the board can be dragged to another column; the move is shown here
// only, the service is not asked.
Rectangle {
    id: page
    objectName: "crmPipelinePage"
    property string routeName
    property bool asList: false
    property bool leads: false
    property bool hasBack: false
    color: CrmColors.page
    property bool searchOpen: false
    readonly property CrmPipelineModel pm: CrmPipelineModel { leads: page.leads; asList: page.asList }

    function toggleSearch() {
        searchOpen = !searchOpen
        if (!searchOpen) {
            search.text = ""
            pm.search("")
            page.forceActiveFocus()
        }
    }

    // ---- Dragging a card on the board ----
    property bool dragging: false
    property var dragCard: null
    property var dragFrom: -1
    property var hoverStage: -1
    property real grabX: 0
    property real grabY: 0
    property bool animatingStage: false
    property bool edgeScrolling: false

    function startDrag(item, card, stageId, x, y) {
        dragCard = card
        dragFrom = stageId
        hoverStage = stageId
        grabX = x; grabY = y
        const at = item.mapToItem(page, 0, 0)
        ghost.width = item.width
        ghost.x = at.x; ghost.y = at.y
        dragging = true
    }
    function stageAt(point) {
        const i = board.pageAt(page, point.x, point.y)
        return i >= 0 && i < pm.stages.length ? pm.stages[i].id : -1
    }
    function dragMove(point) {
        ghost.x = point.x - grabX
        ghost.y = point.y - grabY
        hoverStage = stageAt(point)
        edgeScroll(point)
    }
    function edgeScroll(point) {
        if (edgeScrolling || !pm.ready) return
        const win = page.mapToItem(null, point.x, point.y)
        const w = page.Window.window ? page.Window.window.width : page.width
        const edge = 40
        const direction = win.x > w - edge ? 1 : (win.x < edge ? -1 : 0)
        if (direction === 0) return
        const target = pm.stageIndex + direction
        if (target < 0 || target >= pm.stages.length) return
        edgeScrolling = true
        pm.setStageIndex(target)
        board.slideToPage(target, 320)
        edgePause.restart()
    }
    function endDrag() {
        const card = dragCard, from = dragFrom, to = hoverStage
        dragging = false
        dragCard = null
        // After the release is handled: the move rebuilds the columns and their cards.
        if (card && to !== -1 && to !== from) Qt.callLater(() => pm.moveCard(card.id, from, to))
    }
    function cancelDrag() { dragging = false; dragCard = null }

    function selectStage(i) {
        if (i === pm.stageIndex) return
        pm.setStageIndex(i)
        animatingStage = true
        board.slideToPage(i, 300, function() { page.animatingStage = false })
    }
    Timer { id: edgePause; interval: 770; onTriggered: page.edgeScrolling = false }

    // Where the header components are declared; the list's paged page or the board page pins them.
    Item {
        id: top
        visible: false
        MiniAppPageHeader {
            id: header
            objectName: "crmPipelineHeader"
            title: page.pm.title
            subtitle: page.pm.subtitle
            backCallback: page.hasBack ? function() { Router.pop() } : null
            MiniAppSquareButton { objectName: "crmSearchButton"; icon: page.searchOpen ? "closeThin" : "searchNormal"; tapCallback: function() { page.toggleSearch() }; Accessible.role: Accessible.Button; Accessible.name: "Search" }
            MiniAppSquareButton { objectName: "crmAddButton"; icon: "plusLine"; tapCallback: function() { page.pm.create(-1) }; Accessible.role: Accessible.Button; Accessible.name: "Add" }
        }
        MiniAppSearchField {
            id: search
            objectName: "crmSearchField"
            visible: page.searchOpen
            autofocus: true
            hint: "Search " + page.pm.recordNamePlural.toLowerCase()
            changeCallback: function(text) { page.pm.search(text) }
        }
        Flickable {
            id: chips
            objectName: "crmChipRow"
            visible: page.pm.ready
            height: ScreenUtil.r(36)
            contentWidth: chipRow.width
            flickableDirection: Flickable.HorizontalFlick
            clip: true
            Row {
                id: chipRow
                spacing: ScreenUtil.r(8)
                CrmChip { label: page.pm.chips.pipeline || ""; icon: "chevronDown"; trailingIcon: true; on: true; onTapped: page.pm.pickPipeline() }
                CrmChip { visible: page.asList && page.pm.chips.hasStages === true; label: page.pm.chips.stage || ""; icon: "chevronDown"; trailingIcon: true; on: page.pm.chips.stageOn === true; onTapped: page.pm.pickStages() }
                CrmChip { label: page.pm.chips.filters || ""; icon: "slidersIcon"; on: page.pm.chips.filtersOn === true; onTapped: page.pm.openFilters() }
                CrmChip { label: page.pm.chips.sort || ""; icon: "swapVertical"; on: page.pm.chips.sortOn === true; onTapped: page.pm.pickSort() }
            }
        }
        MiniAppBoardStrip {
            id: strip
            objectName: "crmStageStrip"
            visible: page.pm.ready && !page.asList && page.pm.stages.length > 0
            columnTitles: page.pm.stages.map(s => s.name)
            columnColors: page.pm.stages.map(s => s.color)
            currentIndex: page.pm.stageIndex
            selectCallback: function(i) { page.selectStage(i) }
        }
    }

    // Nothing selected yet: loading, failed or no pipelines at all.
    Item {
        z: 1   // above the empty board, which would take its taps
        y: (page.asList ? listPages.headerHeight : board.headerHeight) + ScreenUtil.r(16)
        height: parent.height - y
        x: ScreenUtil.r(16); width: parent.width - 2 * ScreenUtil.r(16)
        visible: !page.pm.ready
        LoadingIndicatorWidget { anchors.horizontalCenter: parent.horizontalCenter; y: ScreenUtil.r(24); visible: page.pm.domainsBusy; color: CrmColors.accent }
        MiniAppEmptyCard {
            objectName: "crmPipelinesEmpty"
            visible: !page.pm.domainsBusy
            title: page.pm.domainsFailed ? "Couldn't load the pipelines" : "No pipelines yet"
            subtitle: page.pm.domainsFailed ? "Check the connection and try again." : "Set up a pipeline in the CRM."
            Text {
                visible: page.pm.domainsFailed
                text: "Try again"; font: MiniAppText.small(700); color: CrmColors.accent
                CrmTapArea { name: "Try again"; onTapped: page.pm.retryDomains() }
            }
        }
    }

    // ---- The list ----
    // One page of the kit's paged page; each pipeline keeps its own scroll position.
    MiniAppPagedScrollPage {
        id: listPages
        objectName: "crmListPages"
        visible: page.asList
        headers: page.asList ? [header, search, chips] : []
        pageCount: page.pm.ready && page.asList ? 1 : 0
        storagePrefix: "crm_records_" + page.pm.pipelineId
        pageBuilder: Component {
            ListView {
                id: cardList
                property int pageIndex
                objectName: "crmPipelineList"
                visible: page.pm.ready
                clip: true
                spacing: ScreenUtil.r(8)
                boundsBehavior: Flickable.DragOverBounds
                model: page.pm.listRows
                // The space above the first card is the header's (a top margin would show the
                // pull-to-refresh header through it).
                header: Item {
                    width: cardList.width
                    height: lh.height + ScreenUtil.r(8)
                    Item {
                        id: lh
                        readonly property var st: page.pm.listState
                        x: ScreenUtil.r(16); y: ScreenUtil.r(8)
                        width: cardList.width - 2 * ScreenUtil.r(16)
                        height: st.state === "cards" || st.state === undefined ? 0 : (st.state === "busy" ? ScreenUtil.r(64) : listEmpty.height + ScreenUtil.r(8))
                        LoadingIndicatorWidget { anchors.centerIn: parent; visible: lh.st.state === "busy"; color: CrmColors.accent }
                        MiniAppEmptyCard {
                            id: listEmpty
                            objectName: "crmListEmpty"
                            visible: lh.st.state === "failed" || lh.st.state === "empty"
                            width: parent.width
                            title: lh.st.state === "failed" ? lh.st.failedTitle : (lh.st.emptyTitle || "")
                            subtitle: lh.st.state === "failed" ? "" : (lh.st.emptyText || "")
                            Text {
                                visible: lh.st.state === "failed"
                                text: "Try again"; font: MiniAppText.small(700); color: CrmColors.accent
                                CrmTapArea { name: "Try again"; onTapped: page.pm.reload() }
                            }
                        }
                    }
                }
                delegate: CrmOpportunityCard {
                    required property var row
                    objectName: "crmListCard_" + row.id
                    x: ScreenUtil.r(16)
                    width: cardList.width - 2 * ScreenUtil.r(16)
                    card: row
                    CrmTapArea { name: parent.row.name; onTapped: page.pm.open(parent.row.id) }
                }
                footer: Column {
                    width: cardList.width
                    LoadMoreFooter {
                        id: listMore
                        width: parent.width
                        list: cardList
                        loadState: page.pm.listState.hasMore === false && cardList.count > 0 ? "noMore" : "idle"
                        onLoadMore: page.pm.loadMore()
                        Connections { target: page.pm; function onLoadMoreDone(outcome) { listMore.loadState = outcome === "success" ? "succeeded" : (outcome === "failure" ? "failed" : "noMore") } }
                    }
                    Item { width: 1; height: listPages.bodyBottom }
                }
            }
        }
        refreshWrapper: Component {
            CrmPageRefresh {
                busy: page.pm.listState.loading === true
                onRefresh: page.pm.reload()
            }
        }
    }

    // ---- The board ----
    MiniAppBoardPage {
        id: board
        objectName: "crmBoard"
        visible: !page.asList
        headers: page.asList ? [] : [header, search, chips, strip]
        viewportFraction: 0.86
        swipeEnabled: !page.dragging
        columnCount: page.pm.ready && !page.asList ? page.pm.stages.length : 0
        // Another pipeline gets a fresh board at its own column.
        boardKey: page.pm.pipelineId
        onBoardKeyChanged: Qt.callLater(() => board.goToPage(page.pm.stageIndex))
        pageChanged: function(i) { if (!page.animatingStage && i !== page.pm.stageIndex) page.pm.setStageIndex(i) }
        columnBuilder: Component {
            CrmBoardColumn {
                property int columnIndex
                stage: page.pm.stages[columnIndex] || ({})
                board: page
                pm: page.pm
            }
        }
    }

    CrmOpportunityCard {
        id: ghost
        objectName: "crmDragGhost"
        visible: page.dragging
        z: 10
        width: board.width * board.viewportFraction - ScreenUtil.r(20)
        card: page.dragCard || ({})
        showStage: false
        rotation: 0.03 * 180 / Math.PI
        CrmLiftShadow {}
    }
}
