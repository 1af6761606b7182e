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
    // Only the rows in view (and a screen's worth around them) have items: a list paged to a
    // thousand tasks costs what a screenful does. The rows sit on one card, each row drawing its
    // slice of it; the state cards ride in the list's header.
    ListView {
        id: taskList
        objectName: "hrmTasksList"
        anchors.top: bar.bottom; anchors.topMargin: ScreenUtil.r(12)
        anchors.bottom: parent.bottom
        width: page.width
        clip: true
        boundsBehavior: Flickable.DragAndOvershootBounds
        // Pulled down even when its rows are fewer than a screenful.
        flickableDirection: Flickable.VerticalFlick
        cacheBuffer: Math.max(0, height)
        // Rows scrolled out of view are handed to the rows scrolled in instead of being made anew.
        reuseItems: true
        // No current row: a list keeps its current row's item even far out of view.
        currentIndex: -1
        onCountChanged: if (currentIndex !== -1) currentIndex = -1
        model: pageModel.rowModel
        PullToRefresh { flickable: taskList; busy: pageModel.refreshing; onRefresh: pageModel.reload() }
        header: Item {
            width: taskList.width
            height: states.height
            Column {
                id: states
                x: ScreenUtil.r(16); width: taskList.width - 2 * ScreenUtil.r(16)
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
            }
        }
        delegate: Item {
            id: slot
            required property var row
            required property int index
            readonly property real radius: ScreenUtil.r(16)
            objectName: "hrmTaskRow_" + row.id
            width: taskList.width
            height: taskRow.implicitHeight
            // The card's slice: its rounded top on the first row, its rounded bottom on the last,
            // only the side borders between.
            Item {
                x: ScreenUtil.r(16); width: parent.width - 2 * ScreenUtil.r(16); height: parent.height
                clip: true
                Rectangle {
                    y: slot.index === 0 ? 0 : -2 * slot.radius
                    width: parent.width
                    height: parent.height - y + (slot.row.isLast === true ? 0 : 2 * slot.radius)
                    radius: slot.radius; color: HrmColors.card
                    border.width: 1; border.color: HrmColors.border
                }
                HrmTaskRow {
                    id: taskRow
                    width: parent.width
                    task: slot.row
                    tappable: slot.row.candidateId >= 0
                    onTapped: pageModel.openCandidate(slot.row.candidateId)
                }
            }
        }
        footer: Item {
            width: taskList.width
            height: more.visible ? more.height + ScreenUtil.r(40) : ScreenUtil.r(40)
            LoadMoreFooter {
                id: more
                visible: pageModel.content === "rows"
                x: ScreenUtil.r(16); width: parent.width - 2 * ScreenUtil.r(16)
                list: pageModel.content === "rows" ? taskList : null
                onLoadMore: pageModel.loadMore()
                Connections {
                    target: pageModel
                    function onMoreLoaded(state) { more.loadState = state }
                    function onRowsChanged() { if (more.loadState === "noMore") more.loadState = "idle"; Qt.callLater(more.check) }
                }
            }
        }
    }
}
