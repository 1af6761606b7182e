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

    // The rows live in a ListView over the row model: a page that arrives adds its rows and the
    // ones on screen are kept, not drawn again. The header, tabs, search and states ride above.
    ListView {
        id: body
        objectName: "crmContactsBody"
        anchors.fill: parent
        clip: true
        model: page.cm.rowModel
        onDragEnded: if (contentY - originY < -70) page.cm.reload()
        header: Column {
            id: column
            x: ScreenUtil.r(16)
            width: body.width - 2 * ScreenUtil.r(16)
            topPadding: ScreenUtil.r(12); bottomPadding: ScreenUtil.r(12)
            spacing: ScreenUtil.r(12)
            RefreshHeader { y: -height; width: parent.width; pullDistance: -(body.contentY - body.originY); refreshState: body.contentY - body.originY < -70 ? "armed" : "pulling" }
            MiniAppPageHeader {
                width: parent.width
                title: "Contacts"; subtitle: "People, companies and leads"
                backCallback: function() { Router.pop() }
                MiniAppSquareButton { icon: "scanIcon" }
                MiniAppSquareButton { icon: "profileAdd"; active: true }
            }
            MiniAppTabBar {
                objectName: "crmRecordTabs"
                width: parent.width
                tabs: page.cm.tabs
                selectedIndex: page.cm.type
                onSelected: function(index) { search.text = ""; page.cm.selectType(index) }
            }
            MiniAppSearchField {
                id: search
                objectName: "crmRecordSearch"
                width: parent.width
                hint: page.cm.searchHint
                changeCallback: function(text) { page.cm.search(text) }
            }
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
                CrmFilledButton { label: "Try again"; onTapped: page.cm.reload() }
            }
            MiniAppCard {
                objectName: "crmRecordsNone"
                visible: page.cm.state === "none"
                width: parent.width
                Item {
                    height: ScreenUtil.r(64)
                    Text { anchors.centerIn: parent; text: page.cm.stateText; font: MiniAppText.body(14); color: MiniAppText.grey }
                }
            }
        }
        // Every row is a slice of one white card, clipped from a rounded box that reaches past it:
        // the first shows the rounded top, the last the rounded bottom, the others the sides.
        delegate: Item {
            id: slice
            required property var row
            required property int index
            readonly property bool first: index === 0
            readonly property bool lastOne: index === body.count - 1
            x: ScreenUtil.r(16)
            width: body.width - 2 * ScreenUtil.r(16)
            height: rowLoader.height
            clip: true
            Rectangle {
                anchors.fill: parent
                anchors.topMargin: slice.first ? 0 : -radius
                anchors.bottomMargin: slice.lastOne ? 0 : -radius
                color: Theme.surface; border.width: 1; border.color: MiniAppText.border; radius: ScreenUtil.r(16)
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
            list: body
            readonly property bool hasMore: page.cm.hasMore
            onHasMoreChanged: if (hasMore) loadState = "idle"
            onLoadMore: page.cm.loadMore()
            Connections {
                target: page.cm
                function onLoadMoreDone(outcome) { more.loadState = outcome === "success" ? "succeeded" : (outcome === "failure" ? "failed" : "noMore") }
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
