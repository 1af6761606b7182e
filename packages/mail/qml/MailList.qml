import QtQuick
import QtQuick.Controls.Basic
import Tarvo.Mail

// The middle pane: the search bar (or the bulk bar while rows are checked) above the folder's
// conversations under date labels, or the search results under their count; paging as the
// member scrolls; loading, empty and unavailable states; rows dragged onto sidebar folders.
Rectangle {
    id: pane
    objectName: "mailList"
    property MailPageModel page
    property bool draggable: true
    signal openMessage(string id)
    color: MailTheme.white

    component Label_: Text {
        color: MailTheme.muted
        font.family: MailTheme.family; font.pixelSize: 11; font.weight: 500
    }

    Item {
        id: header
        objectName: "mailListHeader"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 44
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: MailTheme.border }
        MailCheckbox {
            id: checkAll
            objectName: "mailCheckAll"
            x: 10; anchors.verticalCenter: parent.verticalCenter
            state: pane.page.checkAllState
            enabled: pane.page.shownCount > 0
            opacity: enabled ? 1 : 0.5
            onTapped: pane.page.toggleCheckAll()
        }
        // The search bar.
        Item {
            visible: pane.page.checkedCount === 0
            anchors { left: checkAll.right; leftMargin: 6; right: parent.right; rightMargin: 8; top: parent.top; bottom: parent.bottom }
            // The focused field's glow: the accent at 14 % spread 3 around the box.
            Rectangle {
                objectName: "mailSearchGlow"
                anchors { fill: searchBox; margins: -3 }
                radius: searchBox.radius + 3
                color: MailTheme.accentGlow
                opacity: searchField.activeFocus ? 1 : 0
                visible: opacity > 0
                Behavior on opacity { NumberAnimation { duration: 120 } }
            }
            Rectangle {
                id: searchBox
                objectName: "mailSearchBox"
                anchors { left: parent.left; right: moreButton.left; rightMargin: 4; verticalCenter: parent.verticalCenter }
                height: 28; radius: 6
                color: MailTheme.white
                border.width: 1
                border.color: searchField.activeFocus ? MailTheme.accent : MailTheme.border
                Behavior on border.color { ColorAnimation { duration: 120 } }
                MailIcon { id: magnifier; x: 8; anchors.verticalCenter: parent.verticalCenter; name: "search"; size: 14 }
                TextField {
                    id: searchField
                    objectName: "mailSearch"
                    anchors { left: magnifier.right; leftMargin: 4; right: clearSearch.left; verticalCenter: parent.verticalCenter }
                    height: 26
                    background: null
                    leftPadding: 2; topPadding: 0; bottomPadding: 0
                    placeholderText: pane.page.searchHint
                    color: MailTheme.text
                    font.family: MailTheme.family; font.pixelSize: 13
                    Accessible.name: "Search"
                    onTextEdited: pane.page.search(text)
                }
                MailIconButton {
                    id: clearSearch
                    objectName: "mailClearSearch"
                    visible: pane.page.query.length > 0
                    width: visible ? 22 : 0
                    anchors { right: filterButton.left; verticalCenter: parent.verticalCenter }
                    iconName: "close"; tip: "Clear search"; boxSize: 22; iconSize: 12
                    onClicked: { searchField.text = ""; pane.page.search("") }
                }
                MailIconButton {
                    id: filterButton
                    objectName: "mailFilterButton"
                    anchors { right: parent.right; rightMargin: 3; verticalCenter: parent.verticalCenter }
                    iconName: "filter"; tip: "Filters"; boxSize: 22; iconSize: 14
                    onClicked: filterPopup.open()
                    Rectangle {
                        objectName: "mailFilterDot"
                        visible: pane.page.filter.any === true
                        anchors { right: parent.right; top: parent.top; margins: 2 }
                        width: 6; height: 6; radius: 3; color: MailTheme.accent
                    }
                    Popup {
                        id: filterPopup
                        objectName: "mailFilterPopup"
                        y: parent.height + 8
                        x: parent.width - width
                        padding: 12
                        background: Rectangle {
                            objectName: "mailFilterFrame"
                            radius: 8; color: MailTheme.white; border.color: MailTheme.border
                            MailShadow {}
                        }
                        MailFilterPanel { page: pane.page }
                    }
                }
            }
            MailIconButton {
                id: moreButton
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                iconName: "more"; tip: "More actions"
                onClicked: moreMenu.open()
                Menu {
                    id: moreMenu
                    y: parent.height
                    MailMenuItem { value: "read"; iconName: "envelopeOpen"; text: "Mark all as read"; onTriggered: pane.page.markAllRead() }
                    MailMenuItem { value: "refresh"; iconName: "refresh"; text: "Refresh"; onTriggered: pane.page.refresh() }
                }
            }
        }
        // The bulk bar.
        Row {
            objectName: "mailBulkBar"
            visible: pane.page.checkedCount > 0
            anchors { left: checkAll.right; leftMargin: 6; right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
            spacing: 2
            Text {
                textFormat: Text.PlainText
                objectName: "mailSelectedCount"
                width: parent.width - 4 * 30 - 8
                anchors.verticalCenter: parent.verticalCenter
                text: pane.page.checkedCount + " selected"
                color: MailTheme.text
                font.family: MailTheme.family; font.pixelSize: 13; font.weight: 500
            }
            MailIconButton { iconName: "archive"; tip: "Archive"; onClicked: pane.page.moveCheckedTo("archive") }
            MailIconButton {
                iconName: pane.page.folderKind === "trash" ? "inbox" : "trash"
                tip: pane.page.folderKind === "trash" ? "Move to Inbox" : "Delete"
                onClicked: pane.page.moveCheckedTo(pane.page.folderKind === "trash" ? "inbox" : "trash")
            }
            MailIconButton { iconName: "envelopeOpen"; tip: "Mark read / unread"; onClicked: pane.page.readChecked() }
            MailIconButton { iconName: "close"; tip: "Clear selection"; onClicked: pane.page.clearChecked() }
        }
    }

    Item {
        id: body
        anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: parent.bottom }

        MailUnavailableView {
            objectName: "mailListUnavailable"
            anchors.fill: parent
            visible: pane.page.accessError.length > 0 || pane.page.loadFailed
            error: pane.page.accessError
            onRetry: pane.page.loadMailbox()
        }
        BusyIndicator {
            objectName: "mailListSpinner"
            anchors.centerIn: parent
            visible: pane.page.accessError.length === 0 && !pane.page.loadFailed
                     && pane.page.shownCount === 0 && pane.page.loading
            running: visible
        }
        Column {
            objectName: "mailEmpty"
            anchors.centerIn: parent
            width: parent.width - 32
            spacing: 6
            visible: pane.page.accessError.length === 0 && !pane.page.loadFailed
                     && pane.page.shownCount === 0 && !pane.page.loading
            MailIcon { anchors.horizontalCenter: parent.horizontalCenter; name: pane.page.query.trim().length > 0 ? "searchOff" : "inbox"; size: 36; color: MailTheme.disabled }
            Text { textFormat: Text.PlainText; objectName: "mailEmptyTitle"; width: parent.width; horizontalAlignment: Text.AlignHCenter; text: pane.page.emptyTitle; color: MailTheme.text; font.family: MailTheme.family; font.pixelSize: 15; font.weight: 600 }
            Text { textFormat: Text.PlainText; width: parent.width; horizontalAlignment: Text.AlignHCenter; wrapMode: Text.WordWrap; text: pane.page.emptyText; color: MailTheme.muted; font.family: MailTheme.family; font.pixelSize: 13 }
        }
        ListView {
            id: list
            objectName: "mailMessages"
            anchors.fill: parent
            clip: true
            visible: pane.page.accessError.length === 0 && !pane.page.loadFailed && pane.page.shownCount > 0
            model: pane.page.entryRows
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            onContentYChanged: {
                if (pane.page.hasMore && contentHeight - (contentY + height) < 400) pane.page.loadMore()
            }
            footer: Item {
                width: list.width
                height: pane.page.hasMore ? 40 : 0
                BusyIndicator { anchors.centerIn: parent; width: 20; height: 20; visible: pane.page.hasMore; running: visible }
            }
            delegate: Loader {
                required property var row
                width: list.width
                sourceComponent: row.type === "label" ? labelRow : messageRow
                property var entry: row
            }
        }
        Component {
            id: labelRow
            Item {
                height: 28
                Label_ { objectName: "mailListLabel"; x: 14; anchors.bottom: parent.bottom; anchors.bottomMargin: 6; text: parent.parent ? parent.parent.entry.text : "" }
            }
        }
        Component {
            id: messageRow
            MailRow {
                id: rowItem
                page: pane.page
                entry: parent ? parent.entry : ({})
                tapEnabled: !pane.draggable
                opacity: dragArea.drag.active ? 0.45 : 1
                dragged: dragArea.drag.active
                onTapped: pane.openMessage(entry.id)
                MouseArea {
                    id: dragArea
                    anchors.fill: parent
                    z: -1
                    enabled: pane.draggable
                    acceptedButtons: Qt.LeftButton
                    preventStealing: true
                    propagateComposedEvents: true
                    drag.target: dragCard
                    drag.threshold: 6
                    onPressed: mouse => {
                        const at = mapToItem(pane, mouse.x, mouse.y)
                        dragCard.x = at.x + 14
                        dragCard.y = at.y + 12
                        dragCard.rowId = rowItem.entry.id
                        mouse.accepted = true
                    }
                    drag.onActiveChanged: {
                        if (drag.active) {
                            pane.page.startDrag(rowItem.entry.id)
                            dragCard.Drag.active = true
                        } else {
                            dragCard.Drag.drop()
                            dragCard.Drag.active = false
                            pane.page.endDrag()
                        }
                    }
                    onClicked: mouse => {
                        const at = mapToItem(rowItem, mouse.x, mouse.y)
                        if (at.x < 50 && at.y < 50) pane.page.toggleChecked(rowItem.entry.id)
                        else pane.openMessage(rowItem.entry.id)
                    }
                }
            }
        }
    }

    MailDragCard {
        id: dragCard
        objectName: "mailDragCard"
        property string rowId
        page: pane.page
        entry: rowId.length > 0 ? pane.page.row(rowId) : ({})
        visible: pane.page.dragging
        z: 100
        Drag.keys: ["tarvo/mail-rows"]
        Drag.hotSpot.x: -14
        Drag.hotSpot.y: -12
    }
}
