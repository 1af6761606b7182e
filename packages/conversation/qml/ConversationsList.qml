import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// The one list of conversation rows: a tab's list, the search results and recent chats, the agent
// chats. A refreshable one, pulled down past its top, asks for a refresh and shows the kit's header
// ("refreshing") while `refreshing` holds; at its end it asks for the next page.
// One row's swipe actions are open at a time; scrolling closes them. A row whose unread count
// changes to another non-zero number bounces its badge (450 ms); a row shown for the first time
// does not.
ListView {
    id: list
    objectName: "conversationsList"
    property bool selectMode: false
    property bool desktop: false
    property bool swipeActions: false
    property string selectedConversationId
    property real bottomInset: 0
    property bool refreshable: false
    property bool refreshing: false
    // A list read page by page: the kit's load-more footer under the rows asks for the next page
    // (`endReached`) and shows what the owner's `endLoaded` told of it.
    property bool paged: false
    function endLoaded(more) { if (footerItem) footerItem.pages.loadState = more ? "succeeded" : "noMore" }
    // Rows past this many are not shown; -1: all.
    property int maxRows: -1
    property string openRowId
    property var lastCounts: ({})
    signal rowTapped(string conversationId, int index)
    signal archiveRequested(string conversationId)
    signal moreRequested(string conversationId)
    signal refreshRequested()
    signal endReached()
    clip: true
    boundsBehavior: Flickable.DragOverBounds
    spacing: desktop ? 2 : 0
    footer: Column {
        id: tail
        readonly property alias pages: pages
        // The footer's own `list` hides this one's id inside it.
        readonly property ListView rows: list
        width: list.width
        LoadMoreFooter {
            id: pages
            visible: tail.rows.paged && tail.rows.count > 0
            height: visible ? 56 : 0
            list: tail.rows.paged ? tail.rows : null
            onLoadMore: tail.rows.endReached()
        }
        Item { width: 1; height: list.desktop ? 8 : list.bottomInset }
    }
    Accessible.role: Accessible.List
    onMovementStarted: openRowId = ""
    PullToRefresh {
        flickable: list
        enabled: list.refreshable
        visible: enabled
        busy: list.refreshing
        // A refresh reads the first page again: the footer asks for the next ones again after it.
        onRefresh: { if (list.footerItem) list.footerItem.pages.loadState = "idle"; list.refreshRequested() }
    }
    onAtYEndChanged: if (!paged && atYEnd && count > 0 && contentHeight > height) endReached()

    // A row that comes takes its room (the rows below sliding over the first 70 % of 300 ms), then
    // fades in; a leaving row fades out first, then the rows below close up. A row's fade in is its
    // own, so that a change that interrupts the list's movements leaves no row unseen. The
    // rows that fill an empty list (its first page) show at once: coming in together they would
    // leave the list's end in view, asking for the next page before anyone scrolled.
    property int rowDuration: 300
    property bool filled: false
    readonly property int insertDuration: filled ? rowDuration : 0
    readonly property int sizeDuration: insertDuration * 0.7
    readonly property int fadeDuration: insertDuration - sizeDuration
    onCountChanged: Qt.callLater(() => list.filled = list.count > 0)
    addDisplaced: Transition {
        enabled: list.insertDuration > 0 && !ReducedMotion.reduced
        NumberAnimation { properties: "x,y"; duration: list.sizeDuration; easing.type: Easing.InOutQuad }
    }
    remove: Transition {
        enabled: list.insertDuration > 0 && !ReducedMotion.reduced
        SequentialAnimation {
            NumberAnimation { property: "opacity"; to: 0; duration: list.fadeDuration; easing.type: Easing.InOutQuad }
            PauseAnimation { duration: list.sizeDuration }
        }
    }
    removeDisplaced: Transition {
        enabled: list.insertDuration > 0 && !ReducedMotion.reduced
        SequentialAnimation {
            PauseAnimation { duration: list.fadeDuration }
            NumberAnimation { properties: "x,y"; duration: list.sizeDuration; easing.type: Easing.InOutQuad }
        }
    }
    delegate: Item {
        id: slot
        required property var rowData
        required property string conversationId
        required property int index
        readonly property bool shown: list.maxRows < 0 || index < list.maxRows
        readonly property real rowHeight: shown ? (list.desktop ? 64 : ScreenUtil.h(72)) : 0
        readonly property bool animated: list.insertDuration > 0 && !ReducedMotion.reduced
        visible: shown
        width: list.width
        height: rowHeight
        SequentialAnimation {
            id: comeIn
            PropertyAction { target: slot; property: "opacity"; value: 0 }
            PauseAnimation { duration: list.sizeDuration }
            NumberAnimation { target: slot; property: "opacity"; to: 1; duration: list.fadeDuration; easing.type: Easing.InOutQuad }
        }
        ListView.onAdd: if (slot.animated) comeIn.restart()
        ListView.onRemove: comeIn.stop()
        ConversationRow {
            id: delegateRow
            row: slot.rowData
            readonly property string conversationId: slot.conversationId
            width: list.width - (list.desktop ? 16 : 0)
            height: slot.rowHeight
            x: list.desktop ? 8 : 0
            selectMode: list.selectMode
            desktop: list.desktop
            highlighted: conversationId === list.selectedConversationId
            swipeEnabled: list.swipeActions && !list.selectMode && row.kind !== "agent"
            open: list.openRowId === conversationId
            onOpenRequested: (wanted) => list.openRowId = wanted ? conversationId : (list.openRowId === conversationId ? "" : list.openRowId)
            onTapped: {
                // A tap anywhere closes another row's open actions.
                list.openRowId = ""
                if (list.selectMode) list.model.toggleSelected(slot.index)
                list.rowTapped(conversationId, slot.index)
            }
            onArchiveRequested: list.archiveRequested(conversationId)
            onMoreRequested: list.moreRequested(conversationId)
            property real bounceProgress: 1
            badgeScale: FormKit.bounceScale(bounceProgress)
            readonly property int unreadNow: row.unreadCount || 0
            onUnreadNowChanged: {
                const previous = list.lastCounts[conversationId]
                list.lastCounts[conversationId] = unreadNow
                if (previous !== undefined && previous !== unreadNow && unreadNow > 0) bouncer.restart()
            }
            Component.onCompleted: if (list.lastCounts[conversationId] === undefined) list.lastCounts[conversationId] = unreadNow
            NumberAnimation { id: bouncer; target: delegateRow; property: "bounceProgress"; from: 0; to: 1; duration: 450 }
        }
    }
}
