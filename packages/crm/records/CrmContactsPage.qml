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

    Flickable {
        id: body
        objectName: "crmContactsBody"
        anchors.fill: parent
        contentHeight: column.height + ScreenUtil.r(48)
        clip: true
        onDragEnded: if (contentY < -70) page.cm.reload()
        onContentYChanged: if (contentHeight > height && contentY + height > contentHeight - ScreenUtil.r(200) && !page.cm.loadingMore) page.cm.loadMore()
        RefreshHeader { y: -height; pullDistance: -body.contentY; refreshState: body.contentY < -70 ? "armed" : "pulling" }
        Column {
            id: column
            x: ScreenUtil.r(16); y: ScreenUtil.r(12)
            width: body.width - 2 * ScreenUtil.r(16)
            spacing: ScreenUtil.r(12)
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
            MiniAppCard {
                objectName: "crmRecordRows"
                visible: page.cm.state === "rows"
                width: parent.width
                Repeater {
                    model: page.cm.state === "rows" ? page.cm.rows : []
                    delegate: Loader {
                        required property var modelData
                        required property int index
                        width: column.width
                        sourceComponent: modelData.kind === "header" ? headerRow : recordRow
                        onLoaded: { item.entry = modelData }
                    }
                }
            }
            Item {
                width: parent.width; height: ScreenUtil.r(40)
                visible: page.cm.loadingMore
                LoadingIndicatorWidget { anchors.centerIn: parent }
            }
        }
    }
    Component {
        id: headerRow
        MiniAppGroupHeader { property var entry: ({}); label: entry.title || "" }
    }
    Component {
        id: recordRow
        CrmRecordRow {
            onOpened: page.cm.open(entry.kind, entry.id)
            onAction: function(name) {
                if (name === "call") page.cm.call(entry.phone)
                else if (name === "whatsapp") page.cm.whatsApp(entry.phone)
                else if (name === "email") page.cm.email(entry.email)
            }
        }
    }
}
