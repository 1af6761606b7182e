import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Conversation

// One tab of the call history: a progress indicator while the first page loads, the empty block,
// or one card of rows; pulling down refreshes, reaching the end loads the next page.
Flickable {
    id: list
    objectName: "callsList_" + which
    property CallsController controller
    property int which: 0
    property var rows: []
    property bool loading: true
    // Whether the service named a next page; without one the footer says there is nothing more.
    property bool hasMore: false
    onHasMoreChanged: footer.loadState = hasMore ? "idle" : "noMore"
    property string emptyKey
    clip: true
    contentHeight: Math.max(height + 1, content.height)

    PullToRefresh {
        flickable: list
        busy: list.loading
        onRefresh: {
            footer.loadState = list.hasMore ? "idle" : "noMore"
            list.controller.refresh(list.which)
        }
    }

    Connections {
        target: list.controller
        // A page that could not be read shows nothing: the footer waits to be reached again.
        function onLoadMoreFinished(which, more, failed) {
            if (which === list.which) footer.loadState = failed ? "idle" : (more ? "succeeded" : "noMore")
        }
    }

    Column {
        id: content
        width: list.width

        Item {
            objectName: "callsLoading"
            visible: list.rows.length === 0 && list.loading
            width: list.width; height: visible ? list.height : 0
            LoadingIndicatorWidget { anchors.centerIn: parent; width: 30; height: 30 }
        }
        Item {
            objectName: "callsEmpty"
            visible: list.rows.length === 0 && !list.loading
            width: list.width; height: visible ? list.height : 0
            EmptyDataWidget {
                anchors.centerIn: parent
                width: parent.width
                text: list.emptyKey
                iconName: "phoneIcon"
                color: Theme.textSecondary
            }
        }
        Item {
            visible: list.rows.length > 0
            width: list.width; height: visible ? card.height + 36 : 0
            Rectangle {
                id: card
                objectName: "callsCard"
                x: 16; y: 12
                width: parent.width - 32
                height: rowsColumn.height
                radius: Theme.radiusL
                color: Theme.surface
                border.color: Theme.borderSoft
                Column {
                    id: rowsColumn
                    width: parent.width
                    Repeater {
                        // By call: a page that arrives or a call that changes keeps the rows shown.
                        model: VariantRowsModel { key: "id"; rows: list.rows }
                        delegate: CallHistoryRow {
                            // The row's own `row` is the model's.
                            required row
                            required property int index
                            width: rowsColumn.width
                            first: index === 0
                            onCallPressed: list.controller.call(list.which, index)
                            onMessagesPressed: list.controller.openMessages(list.which, index)
                        }
                    }
                }
            }
        }
        LoadMoreFooter {
            id: footer
            visible: list.rows.length > 0
            loadState: "noMore"
            list: list
            onLoadMore: list.controller.requestMore(list.which)
        }
    }
}
