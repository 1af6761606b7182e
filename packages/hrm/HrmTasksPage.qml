import QtQuick
import Tarvo.UiKit
import Tarvo.Desktop
import Tarvo.Hrm
// Every hiring task: the header with the number of matching tasks, the filter bar, and the list
// that pulls to refresh and grows page by page. A task about a candidate opens the candidate.
Item {
    id: page
    objectName: "hrmTasksPage"
    property var onBack: function() { Router.pop() }
    HrmTasksPageModel { id: pageModel }

    MiniAppPageHeader {
        id: header
        x: ScreenUtil.r(16); y: ScreenUtil.r(16); width: page.width - 2 * ScreenUtil.r(16)
        title: "Tasks"
        liveSubtitle: function() { return pageModel.subtitle }
        backCallback: page.onBack
    }
    Flickable {
        id: bar
        objectName: "hrmTaskFilterBar"
        anchors.top: header.bottom; anchors.topMargin: ScreenUtil.r(12)
        x: ScreenUtil.r(16); width: page.width - 2 * ScreenUtil.r(16); height: ScreenUtil.r(34)
        contentWidth: chips.width; clip: true
        flickableDirection: Flickable.HorizontalFlick
        Row {
            id: chips
            spacing: ScreenUtil.r(8)
            HrmFilterChip { label: pageModel.chips.status || "Status"; active: pageModel.chips.statusActive === true; trailingIcon: "chevronDown"; onTapped: pageModel.pickStatus() }
            HrmFilterChip { label: pageModel.chips.assignee || "Assigned to"; active: pageModel.chips.assigneeActive === true; trailingIcon: "chevronDown"; onTapped: pageModel.pickAssignee() }
            HrmFilterChip { label: pageModel.chips.filters || "Filters"; active: pageModel.chips.filtersActive === true; icon: "slidersIcon"; onTapped: pageModel.openFilters() }
            HrmFilterChip { visible: pageModel.chips.clear === true; label: "Clear"; icon: "closeX"; onTapped: pageModel.clearFilters() }
        }
    }
    Flickable {
        id: list
        objectName: "hrmTasksList"
        property bool armed: false
        property bool refreshing: false
        property string refreshResult: ""
        anchors.top: bar.bottom; anchors.topMargin: ScreenUtil.r(12)
        anchors.bottom: parent.bottom
        width: page.width
        clip: true
        contentHeight: Math.max(height + 1, content.height)
        onContentYChanged: if (dragging && contentY < -70) armed = true
        onDraggingChanged: if (!dragging && armed) {
            armed = false
            refreshing = true
            pageModel.reload()
        }
        Connections {
            target: pageModel
            function onReloaded(ok) { list.refreshing = false; list.refreshResult = ok ? "done" : "failed"; resultTimer.restart() }
        }
        Timer { id: resultTimer; interval: 900; onTriggered: list.refreshResult = "" }
        RefreshHeader {
            y: -height; width: list.width; pullDistance: Math.max(-list.contentY, list.refreshResult.length > 0 ? 50 : 0)
            refreshState: list.refreshing ? "processing" : (list.refreshResult.length > 0 ? list.refreshResult : (list.armed ? "armed" : "pulling"))
        }
        Column {
            id: content
            x: ScreenUtil.r(16); width: list.width - 2 * ScreenUtil.r(16)
            bottomPadding: ScreenUtil.r(40)
            Rectangle {
                visible: pageModel.content === "rows"
                width: parent.width; height: rowsColumn.height
                radius: ScreenUtil.r(16); color: HrmColors.card
                border.width: 1; border.color: HrmColors.border
                Column {
                    id: rowsColumn
                    width: parent.width
                    Repeater {
                        model: pageModel.rowModel
                        HrmTaskRow {
                            required property var row
                            objectName: "hrmTaskRow_" + row.id
                            width: rowsColumn.width
                            task: row
                            tappable: row.candidateId >= 0
                            onTapped: pageModel.openCandidate(row.candidateId)
                        }
                    }
                }
            }
            MiniAppEmptyCard {
                objectName: "hrmTasksError"
                visible: pageModel.content === "failed"
                width: parent.width
                title: "Couldn't load the tasks"; subtitle: "Check the connection and try again."
                HrmTextButton { label: "Try again"; onTapped: pageModel.reload() }
            }
            Item {
                visible: pageModel.content === "loading"
                width: parent.width; height: ScreenUtil.r(120)
                LoadingIndicatorWidget { objectName: "hrmTasksLoading"; anchors.centerIn: parent; radius: 15 }
            }
            MiniAppEmptyCard {
                objectName: "hrmTasksEmpty"
                visible: pageModel.content === "empty"
                width: parent.width
                title: "No tasks yet"; subtitle: "Tasks set up in the HRM show here."
            }
            MiniAppEmptyCard {
                objectName: "hrmTasksNoMatch"
                visible: pageModel.content === "noMatch"
                width: parent.width
                title: "No tasks match these filters"; subtitle: "Change them, or clear them to see every task."
                HrmTextButton { label: "Clear filters"; onTapped: pageModel.clearFilters() }
            }
            LoadMoreFooter {
                id: footer
                visible: pageModel.content === "rows"
                width: parent.width
                list: pageModel.content === "rows" ? list : null
                onLoadMore: pageModel.loadMore()
                Connections {
                    target: pageModel
                    function onMoreLoaded(state) { footer.loadState = state }
                    function onRowsChanged() { if (footer.loadState === "noMore") footer.loadState = "idle"; Qt.callLater(footer.check) }
                }
            }
        }
    }
}
