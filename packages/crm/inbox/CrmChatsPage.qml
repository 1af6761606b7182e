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
        slide.from = pages.contentX
        slide.to = i * pages.width
        slide.restart()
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

    Column {
        id: top
        width: parent.width
        Item {
            width: parent.width; height: header.height + ScreenUtil.r(8)
            MiniAppPageHeader {
                id: header
                x: ScreenUtil.r(16); y: ScreenUtil.r(8); width: parent.width - 2 * ScreenUtil.r(16)
                objectName: "crmChatsHeader"
                title: I18n.t("crm_chats_title") + I18n.refresh
                subtitle: I18n.ta("crm_chats_subtitle", [page.chats ? page.chats.unreadTotal : 0]) + I18n.refresh
                MiniAppSquareButton { objectName: "crmChatsSearch"; icon: page.searching ? "closeThin" : "searchNormal"; tapCallback: function() { page.toggleSearch() }; Accessible.role: Accessible.Button; Accessible.name: "Search" }
            }
        }
        MiniAppSearchReveal {
            id: reveal
            width: parent.width
            shown: page.searching
            hint: I18n.t("crm_chats_search") + I18n.refresh
            changeCallback: function(text) { page.chats.search(text) }
        }
        MiniAppTabBar {
            objectName: "crmChatsTabs"
            tabs: page.chats ? page.chats.tabs : []
            selectedIndex: page.current
            onSelected: function(i) { page.selectTab(i) }
        }
    }

    ListView {
        id: pages
        objectName: "crmChatsPages"
        anchors.top: top.bottom; anchors.bottom: parent.bottom
        width: parent.width
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        interactive: !page.animating
        model: 4
        onCurrentIndexChanged: page.onPageChanged(currentIndex)
        NumberAnimation {
            id: slide
            target: pages; property: "contentX"; duration: 280; easing.type: Easing.OutCubic
            onFinished: { pages.currentIndex = page.current; page.animating = false }
        }
        delegate: Item {
            id: tabPage
            required property int index
            readonly property var rows: page.chats ? (page.chats.tabs, page.chats.rows(index)) : []
            readonly property var st: page.chats ? (page.chats.tabs, page.chats.pageState(index)) : ({})
            width: pages.width; height: pages.height
            LoadingIndicatorWidget { anchors.centerIn: parent; visible: tabPage.st.state === "busy"; color: CrmColors.accent }
            Column {
                anchors.centerIn: parent; spacing: ScreenUtil.r(10)
                visible: tabPage.st.state === "failed" || tabPage.st.state === "empty"
                Text { objectName: "crmChatsNote"; anchors.horizontalCenter: parent.horizontalCenter; text: tabPage.st.text || ""; textFormat: Text.PlainText; font: MiniAppText.body(14); color: MiniAppText.grey }
                Text {
                    visible: tabPage.st.state === "failed"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: I18n.t("try_again") + I18n.refresh; font: MiniAppText.small(700); color: CrmColors.accent
                    CrmTapArea { name: I18n.t("try_again"); onTapped: page.chats.reload(tabPage.index) }
                }
            }
            ListView {
                id: chatList
                objectName: "crmChatsList_" + tabPage.index
                anchors.fill: parent
                visible: tabPage.rows.length > 0
                clip: true
                boundsBehavior: Flickable.DragOverBounds
                model: tabPage.rows
                onDragEnded: if (contentY < originY - 70) page.chats.reload(tabPage.index)
                delegate: CrmChatRow {
                    required property var modelData
                    width: chatList.width
                    row: modelData
                    onTapped: page.chats.openConversation(modelData.id)
                }
                footer: Column {
                    width: chatList.width
                    LoadMoreFooter {
                        id: more
                        width: parent.width
                        list: chatList
                        onLoadMore: page.chats.loadMore(tabPage.index)
                        Connections { target: page.chats; function onLoadMoreDone(filter, outcome) { if (filter === tabPage.index) more.loadState = outcome === "success" ? "succeeded" : (outcome === "failure" ? "failed" : "noMore") } }
                    }
                    Item { width: 1; height: 200 }
                }
            }
        }
    }
}
