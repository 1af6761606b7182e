import QtQuick
import Tarvo.UiKit
import Tarvo.Crm
// One status of the task board: the header (dot, name, count, the overdue line), the cards, the
// note of more tasks on the web and "Add task". Highlighted while a card from another column
// hovers over it; pulling it down reloads the board.
Rectangle {
    id: column
    property var status: ({})
    property var board: null       // the board page, which runs the drag
    property var bm: null
    property real bottomPadding: ScreenUtil.r(48)
    readonly property bool hovered: board !== null && board.dragging && board.hoverKey === status.key && board.dragFrom !== status.key
    // The column's own cards, told card by card: the column keeps its place and its card items
    // while the board changes.
    readonly property var cards: bm && status.key !== undefined ? bm.column(status.key) : null
    readonly property int shownCount: cards ? cards.count : 0
    objectName: "crmTaskColumn_" + status.key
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
            Rectangle { id: dot; anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(10); height: width; radius: width / 2; color: column.status.color || CrmColors.fallback }
            Text { anchors.left: dot.right; anchors.leftMargin: ScreenUtil.r(8); anchors.right: badge.left; anchors.rightMargin: ScreenUtil.r(8); anchors.verticalCenter: parent.verticalCenter; text: column.status.label || ""; textFormat: Text.PlainText; elide: Text.ElideRight; maximumLineCount: 1; font: MiniAppText.rowTitle(700); color: MiniAppText.dark }
            Rectangle {
                id: badge
                objectName: "crmTaskColumnBadge_" + column.status.key
                anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter
                width: badgeText.width + ScreenUtil.r(14); height: ScreenUtil.r(20); radius: height / 2; color: Theme.surface; border.width: 1; border.color: CrmColors.border
                Text { id: badgeText; textFormat: Text.PlainText; anchors.centerIn: parent; text: column.status.badge || "0"; font: MiniAppText.tiny(700); color: MiniAppText.dark }
            }
        }
        Text { textFormat: Text.PlainText; objectName: "crmTaskColumnLine_" + column.status.key; text: column.status.line || ""; font: MiniAppText.tiny(600); color: column.status.lineRed ? CrmColors.red : CrmColors.grey }
    }

    // Swiped out of reach and back, or built again, the column starts where the member left it.
    KeptScrollOffset { view: columnList; storageKey: column.status.key !== undefined ? "crm_tasks_" + column.status.key : "" }

    ListView {
        id: columnList
        objectName: "crmTaskColumnList_" + column.status.key
        anchors.top: header.bottom; anchors.topMargin: ScreenUtil.r(10); anchors.bottom: parent.bottom
        x: ScreenUtil.r(10); width: parent.width - 2 * ScreenUtil.r(10)
        clip: true
        spacing: ScreenUtil.r(8)
        boundsBehavior: Flickable.DragOverBounds
        interactive: !(column.board && column.board.dragging)
        model: column.cards
        PullToRefresh {
            flickable: columnList
            busy: column.bm !== null && column.bm.refreshing
            onRefresh: if (column.bm) column.bm.reload()
        }
        header: Item {
            width: columnList.width
            height: column.shownCount === 0 ? emptyCard.height + ScreenUtil.r(8) : 0
            MiniAppEmptyCard {
                id: emptyCard
                visible: column.shownCount === 0
                width: parent.width
                title: "No tasks in " + (column.status.label || "")
                subtitle: "Add one here or drag a card from another status."
            }
        }
        delegate: CrmTaskCard {
            id: cardItem
            required property var row
            objectName: "crmTaskCard_" + row.id
            width: columnList.width
            card: row
            opacity: column.board && column.board.dragging && column.board.dragCard && column.board.dragCard.id === row.id ? 0.3 : 1
            Accessible.role: Accessible.Button
            Accessible.name: row.title
            Accessible.onPressAction: column.bm.open(cardItem.row.id)
            MouseArea {
                anchors.fill: parent
                pressAndHoldInterval: 500
                cursorShape: Qt.PointingHandCursor
                onClicked: column.bm.open(cardItem.row.id)
                onPressAndHold: function(mouse) { column.board.startDrag(cardItem, cardItem.row, column.status.key, mouse.x, mouse.y) }
                onPositionChanged: function(mouse) { if (column.board.dragging) column.board.dragMove(mapToItem(column.board, mouse.x, mouse.y)) }
                onReleased: if (column.board.dragging) column.board.endDrag()
                onCanceled: if (column.board.dragging) column.board.cancelDrag()
            }
        }
        footer: Column {
            width: columnList.width
            topPadding: ScreenUtil.r(8)
            Text {
                visible: column.status.hasMore === true
                objectName: "crmTaskColumnMore_" + column.status.key
                width: parent.width; horizontalAlignment: Text.AlignHCenter; wrapMode: Text.Wrap
                text: "More tasks in " + (column.status.label || "") + " on the web"
                textFormat: Text.PlainText
                font: MiniAppText.tiny(); color: CrmColors.grey
            }
            Item {
                width: parent.width; height: ScreenUtil.r(44)
                Row {
                    anchors.centerIn: parent; spacing: ScreenUtil.r(6)
                    AppIcon { anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(16); height: width; name: "plusLine"; color: CrmColors.accent }
                    Text { text: "Add task"; font: MiniAppText.small(700); color: CrmColors.accent }
                }
                CrmTapArea { name: "Add task"; onTapped: CrmNav.comingSoon() }
            }
            Item { width: 1; height: column.bottomPadding }
        }
    }
}
