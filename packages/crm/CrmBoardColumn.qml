import QtQuick
import Tarvo.UiKit
import Tarvo.Crm
// One stage of the board: its header (colour, name, count, kind and probability), its cards,
// and "Add ...". It turns green while a card from another column hovers over it.
Rectangle {
    id: column
    property var stage: ({})
    property var board: null       // the pipeline page, which runs the drag
    property var pm: null
    property real bottomPadding: ScreenUtil.r(48)
    readonly property bool hovered: board !== null && board.dragging && board.hoverStage === stage.id && board.dragFrom !== stage.id
    // The column's own model: its cards are told one by one and its state only when it changes,
    // so the other columns stay as they are while this one changes.
    readonly property var columnModel: pm && stage.id !== undefined ? pm.column(stage.id) : null
    readonly property var state: columnModel ? columnModel.state : ({})
    readonly property int shownCount: columnModel ? columnModel.cards.count : 0
    objectName: "crmColumn_" + stage.id
    radius: ScreenUtil.r(18)
    color: hovered ? CrmColors.paleGreen : CrmColors.columnFill
    border.width: hovered ? 1.5 : 1
    border.color: hovered ? CrmColors.accent : CrmColors.border
    Behavior on color { ColorAnimation { duration: 160 } }

    Column {
        id: header
        x: ScreenUtil.r(12); y: ScreenUtil.r(12); width: parent.width - 2 * ScreenUtil.r(12)
        spacing: ScreenUtil.r(4)
        Item {
            width: parent.width; height: ScreenUtil.r(22)
            Rectangle { id: swatch; anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(10); height: width; radius: ScreenUtil.r(3); color: column.stage.color || CrmColors.fallback }
            Text { anchors.left: swatch.right; anchors.leftMargin: ScreenUtil.r(8); anchors.right: badge.left; anchors.rightMargin: ScreenUtil.r(8); anchors.verticalCenter: parent.verticalCenter; text: column.stage.name || ""; textFormat: Text.PlainText; elide: Text.ElideRight; maximumLineCount: 1; font: MiniAppText.rowTitle(700); color: MiniAppText.dark }
            Rectangle {
                id: badge
                objectName: "crmColumnBadge_" + column.stage.id
                anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter
                width: badgeText.width + ScreenUtil.r(14); height: ScreenUtil.r(20); radius: height / 2; color: Theme.surface; border.width: 1; border.color: CrmColors.border
                Text { id: badgeText; objectName: "crmColumnBadgeText_" + column.stage.id; textFormat: Text.PlainText; anchors.centerIn: parent; text: column.state.badge || "0"; font: MiniAppText.tiny(700); color: MiniAppText.dark }
            }
        }
        Text { textFormat: Text.PlainText; text: column.stage.line || ""; font: MiniAppText.tiny(); color: MiniAppText.grey }
    }

    // Swiped out of reach and back, or built again, the column starts where the member left it.
    KeptScrollOffset { view: columnList; storageKey: column.stage.id !== undefined ? "crm_board_" + column.stage.id : "" }

    ListView {
        id: columnList
        objectName: "crmColumnList_" + column.stage.id
        anchors.top: header.bottom; anchors.topMargin: ScreenUtil.r(10); anchors.bottom: parent.bottom
        x: ScreenUtil.r(10); width: parent.width - 2 * ScreenUtil.r(10)
        clip: true
        spacing: ScreenUtil.r(8)
        boundsBehavior: Flickable.DragOverBounds
        interactive: !(column.board && column.board.dragging)
        model: column.columnModel ? column.columnModel.cards : null
        PullToRefresh {
            flickable: columnList
            busy: column.pm !== null && column.pm.refreshing
            onRefresh: if (column.pm) column.pm.reload()
        }
        header: Item {
            width: columnList.width
            height: column.shownCount === 0 ? stateBox.height + ScreenUtil.r(8) : 0
            Item {
                id: stateBox
                width: parent.width
                visible: column.shownCount === 0
                height: column.state.state === "busy" ? ScreenUtil.r(64) : emptyCard.height
                LoadingIndicatorWidget { anchors.centerIn: parent; visible: column.state.state === "busy"; color: CrmColors.accent }
                MiniAppEmptyCard {
                    id: emptyCard
                    visible: column.state.state === "failed" || column.state.state === "empty"
                    width: parent.width
                    title: column.state.state === "failed" ? column.state.failedTitle : (column.state.emptyTitle || "")
                    subtitle: column.state.state === "failed" ? "" : (column.state.emptyText || "")
                    Text {
                        visible: column.state.state === "failed"
                        text: "Try again"; font: MiniAppText.small(700); color: CrmColors.accent
                        CrmTapArea { name: "Try again"; onTapped: column.pm.reload() }
                    }
                }
            }
        }
        delegate: CrmOpportunityCard {
            id: cardItem
            required property var row
            objectName: "crmBoardCard_" + row.id
            width: columnList.width
            card: row
            showStage: false
            opacity: column.board && column.board.dragging && column.board.dragCard && column.board.dragCard.id === row.id ? 0.3 : 1
            Accessible.role: Accessible.Button
            Accessible.name: row.name
            MouseArea {
                anchors.fill: parent
                pressAndHoldInterval: 500
                onClicked: column.pm.open(cardItem.row.id)
                onPressAndHold: function(mouse) { column.board.startDrag(cardItem, cardItem.row, column.stage.id, mouse.x, mouse.y) }
                onPositionChanged: function(mouse) { if (column.board.dragging) column.board.dragMove(mapToItem(column.board, mouse.x, mouse.y)) }
                onReleased: if (column.board.dragging) column.board.endDrag()
                onCanceled: if (column.board.dragging) column.board.cancelDrag()
            }
        }
        footer: Column {
            width: columnList.width
            Item {
                width: parent.width; height: ScreenUtil.r(44)
                Row {
                    anchors.centerIn: parent; spacing: ScreenUtil.r(6)
                    AppIcon { anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(16); height: width; name: "plusLine"; color: CrmColors.accent }
                    Text { textFormat: Text.PlainText; text: column.state.addLabel || ""; font: MiniAppText.small(700); color: CrmColors.accent }
                }
                CrmTapArea { name: column.state.addLabel || "Add"; onTapped: column.pm.create(column.stage.id) }
            }
            LoadMoreFooter {
                id: more
                width: parent.width
                list: columnList
                loadState: column.state.hasMore === false && column.shownCount > 0 ? "noMore" : "idle"
                onLoadMore: column.pm.loadMore()
                Connections { target: column.pm; function onLoadMoreDone(outcome) { more.loadState = outcome === "success" ? "succeeded" : (outcome === "failure" ? "failed" : "noMore") } }
            }
            Item { width: 1; height: column.bottomPadding }
        }
    }
}
