import QtQuick
import Tarvo.UiKit
import Tarvo.Desktop
import Tarvo.Crm
// The CRM's records: people, companies and leads behind three tabs with their totals, a search
// that waits for the member to pause, rows grouped by letter (leads in their own order) with the
// call, WhatsApp or e-mail actions, pulled down to reload and paged at the end.
Rectangle {
    id: page
    objectName: "crmContactsPage"
    property string routeName
    property int recordType: 0
    color: CrmColors.page
    readonly property CrmContactsModel cm: CrmContactsModel { type: page.recordType }

    // The header, the tabs and the search are pinned above one page of the kit's paged page. The
    // rows live in a ListView over the row model: a page that arrives adds its rows and the ones
    // on screen are kept, not drawn again. The states ride above the rows.
    MiniAppPagedScrollPage {
        id: paged
        objectName: "crmContactsPaged"
        gap: ScreenUtil.r(12)
        pageCount: 1
        storagePrefix: "crm_page"
        MiniAppPageHeader {
            title: "Contacts"; subtitle: "People, companies and leads"
            backCallback: function() { Router.pop() }
            MiniAppSquareButton { icon: "scanIcon" }
            MiniAppSquareButton { icon: "profileAdd"; active: true }
        }
        MiniAppTabBar {
            objectName: "crmRecordTabs"
            tabs: page.cm.tabs
            selectedIndex: page.cm.type
            onSelected: function(index) { search.text = ""; page.cm.selectType(index) }
        }
        MiniAppSearchField {
            id: search
            objectName: "crmRecordSearch"
            hint: page.cm.searchHint
            changeCallback: function(text) { page.cm.search(text) }
        }
        refreshWrapper: Component {
            CrmPageRefresh { busy: page.cm.loading; onRefresh: page.cm.reload() }
        }
        pageBuilder: Component {
            ListView {
                id: body
                property int pageIndex
                objectName: "crmContactsBody"
                clip: true
                model: page.cm.rowModel
                // Rows scrolled away are kept and given the next rows to show rather than made anew.
                reuseItems: true
                boundsBehavior: Flickable.DragOverBounds
                header: Column {
                    id: column
                    x: ScreenUtil.r(16)
                    width: body.width - 2 * ScreenUtil.r(16)
                    topPadding: ScreenUtil.r(6); bottomPadding: ScreenUtil.r(12)
                    spacing: ScreenUtil.r(12)
                    Item {
                        width: parent.width; height: ScreenUtil.r(80)
                        visible: page.cm.state === "loading"
                        LoadingIndicatorWidget { anchors.centerIn: parent }
                    }
                    MiniAppEmptyCard {
                        objectName: "crmRecordsFailed"
                        visible: page.cm.state === "failed"
                        width: parent.width
                        title: page.cm.stateText; subtitle: "Check the connection and try again."
                        Text {
                            objectName: "crmRecordsTryAgain"
                            text: "Try again"; font: MiniAppText.small(700); color: CrmColors.accent
                            CrmTapArea { name: "Try again"; onTapped: page.cm.reload() }
                        }
                    }
                    MiniAppCard {
                        objectName: "crmRecordsNone"
                        visible: page.cm.state === "none"
                        width: parent.width
                        Item {
                            height: ScreenUtil.r(64)
                            Text { textFormat: Text.PlainText; anchors.centerIn: parent; text: page.cm.stateText; font: MiniAppText.body(14); color: MiniAppText.grey }
                        }
                    }
                }
                // Every row is a slice of one white card: the first draws its rounded top, the last its
                // rounded bottom, and between them a plain strip shows the card's sides. Nothing is
                // clipped, so the renderer draws the rows of the whole list in a few batches (a clipped
                // row would need batches of its own, costly with a software renderer).
                delegate: Item {
                    id: slice
                    required property var row
                    required property int index
                    readonly property bool first: index === 0
                    readonly property bool lastOne: index === body.count - 1
                    readonly property real corner: ScreenUtil.r(16)
                    x: ScreenUtil.r(16)
                    width: body.width - 2 * ScreenUtil.r(16)
                    height: rowLoader.height
                    Rectangle {
                        visible: slice.first || slice.lastOne
                        width: parent.width
                        height: slice.first && slice.lastOne ? parent.height : Math.min(parent.height, 2 * slice.corner)
                        y: slice.first ? 0 : parent.height - height
                        color: Theme.surface; border.width: 1; border.color: MiniAppText.border; radius: slice.corner
                    }
                    Rectangle {
                        y: slice.first ? slice.corner : 0
                        width: parent.width
                        height: parent.height - y - (slice.lastOne ? slice.corner : 0)
                        visible: height > 0
                        color: MiniAppText.border
                        Rectangle { x: 1; width: parent.width - 2; height: parent.height; color: Theme.surface }
                    }
                    Loader {
                        id: rowLoader
                        width: parent.width
                        sourceComponent: slice.row.kind === "header" ? headerRow : recordRow
                        onLoaded: item.entry = Qt.binding(function() { return slice.row })
                    }
                }
                // Reaching the end asks for the next page; the footer shows what that load did (done,
                // failed, or nothing more), and starts over when the list shown has more again.
                footer: LoadMoreFooter {
                    id: more
                    objectName: "crmRecordsMore"
                    width: body.width
                    // A list with no rows has no end to reach: its card says why it is empty.
                    visible: page.cm.state === "rows"
                    list: visible ? body : null
                    readonly property bool hasMore: page.cm.hasMore
                    onHasMoreChanged: if (hasMore) loadState = "idle"
                    onLoadMore: page.cm.loadMore()
                    Connections {
                        target: page.cm
                        function onLoadMoreDone(outcome) { more.loadState = outcome === "success" ? "succeeded" : (outcome === "failure" ? "failed" : "noMore") }
                    }
                }
            }
        }
    }
    Component {
        id: headerRow
        MiniAppGroupHeader { property var entry: ({}); width: parent ? parent.width : 0; label: entry.title || "" }
    }
    Component {
        id: recordRow
        CrmRecordRow {
            width: parent ? parent.width : 0
            onOpened: page.cm.open(entry.kind, entry.id)
            onAction: function(name) {
                if (name === "call") page.cm.call(entry.phone)
                else if (name === "whatsapp") page.cm.whatsApp(entry.phone)
                else if (name === "email") page.cm.email(entry.email)
            }
        }
    }
}
