import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Crm
// The CRM inbox tab: the header with the unread count and the search toggle, the revealing search
// field, the four filter tabs with their counts, and one paged list per filter, swiped or chosen.
// A row opens its conversation.
Item {
    id: page
    objectName: "crmChatsPage"
    property CrmChatsModel chats: null
    property int current: 0
    property bool animating: false
    property bool searching: false

    function selectTab(i) {
        if (i === current) return
        current = i
        chats.select(i)
        animating = true
        pages.slideToPage(i, 280, function() { page.animating = false })
    }
    function onPageChanged(i) {
        if (animating || i === current) return
        current = i
        chats.select(i)
    }
    function toggleSearch() {
        searching = !searching
        if (!searching) {
            reveal.field.text = ""
            chats.search("")
            page.forceActiveFocus()
        }
    }
    Component.onCompleted: if (chats) chats.select(current)

    // One page per filter, each keeping its own scroll position; the header is handed up to the
    // tab host, the search and the tabs stay pinned above the pages.
    MiniAppPagedScrollPage {
        id: pages
        objectName: "crmChatsPages"
        gap: ScreenUtil.r(8)
        pageCount: 4
        storagePrefix: "crm_page"
        pageChanged: function(i) { page.onPageChanged(i) }
        MiniAppPageHeader {
            id: header
            objectName: "crmChatsHeader"
            title: I18n.t("crm_chats_title") + I18n.refresh
            subtitle: I18n.ta("crm_chats_subtitle", [page.chats ? page.chats.unreadTotal : 0]) + I18n.refresh
            MiniAppSquareButton { objectName: "crmChatsSearch"; icon: page.searching ? "closeThin" : "searchNormal"; tapCallback: function() { page.toggleSearch() }; Accessible.role: Accessible.Button; Accessible.name: "Search" }
        }
        MiniAppFullBleed {
            visible: reveal.height > 0
            MiniAppSearchReveal {
                id: reveal
                width: parent.width
                shown: page.searching
                hint: I18n.t("crm_chats_search") + I18n.refresh
                changeCallback: function(text) { page.chats.search(text) }
            }
        }
        MiniAppFullBleed {
            MiniAppTabBar {
                objectName: "crmChatsTabs"
                tabs: page.chats ? page.chats.tabs : []
                selectedIndex: page.current
                onSelected: function(i) { page.selectTab(i) }
            }
        }
        refreshWrapper: Component {
            CrmPageRefresh {
                readonly property var st: page.chats ? (page.chats.tabs, page.chats.pageState(pageIndex)) : ({})
                busy: st.state === "busy" || st.loading === true
                onRefresh: page.chats.reload(pageIndex)
            }
        }
        pageBuilder: Component {
            ListView {
                id: chatList
                property int pageIndex
                readonly property var rows: page.chats ? (page.chats.tabs, page.chats.rows(pageIndex)) : []
                readonly property var st: page.chats ? (page.chats.tabs, page.chats.pageState(pageIndex)) : ({})
                objectName: "crmChatsList_" + pageIndex
                clip: true
                boundsBehavior: Flickable.DragOverBounds
                // Keyed by conversation: the next page or a changed row keeps the list's place.
                model: VariantRowsModel { key: "id"; rows: chatList.rows }
                // An empty filter says why in the middle of its page.
                header: Item {
                    width: chatList.width
                    height: chatList.rows.length > 0 ? 0 : chatList.height
                    LoadingIndicatorWidget { anchors.centerIn: parent; visible: chatList.st.state === "busy"; color: CrmColors.accent }
                    Column {
                        anchors.centerIn: parent; spacing: ScreenUtil.r(10)
                        visible: chatList.st.state === "failed" || chatList.st.state === "empty"
                        Text { objectName: "crmChatsNote"; anchors.horizontalCenter: parent.horizontalCenter; text: chatList.st.text || ""; textFormat: Text.PlainText; font: MiniAppText.body(14); color: MiniAppText.grey }
                        Text {
                            visible: chatList.st.state === "failed"
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: I18n.t("try_again") + I18n.refresh; font: MiniAppText.small(700); color: CrmColors.accent
                            CrmTapArea { name: I18n.t("try_again"); onTapped: page.chats.reload(chatList.pageIndex) }
                        }
                    }
                }
                delegate: CrmChatRow {
                    id: chatRow
                    required row
                    width: chatList.width
                    onTapped: page.chats.openConversation(chatRow.row.id)
                }
                footer: Column {
                    width: chatList.width
                    LoadMoreFooter {
                        id: more
                        width: parent.width
                        // An empty filter has no end to reach.
                        list: chatList.rows.length > 0 ? chatList : null
                        onLoadMore: page.chats.loadMore(chatList.pageIndex)
                        Connections { target: page.chats; function onLoadMoreDone(filter, outcome) { if (filter === chatList.pageIndex) more.loadState = outcome === "success" ? "succeeded" : (outcome === "failure" ? "failed" : "noMore") } }
                    }
                    Item { width: 1; height: pages.bodyBottom }
                }
            }
        }
    }
}
