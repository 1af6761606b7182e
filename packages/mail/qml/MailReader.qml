import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tarvo.Mail
import Tarvo.UiKit

// The right-hand pane: a new message's compose pane, the open conversation with its toolbar and
// reply area, or the placeholder when nothing is open.
Rectangle {
    id: reader
    objectName: "mailReader"
    property MailPageModel page
    property bool hasBack: false
    signal back()
    signal reply(string id, string kind)
    color: MailTheme.pageGrey
    readonly property var reading: page.reading

    function after() { if (reader.hasBack) reader.back() }
    // A move to a folder of the member's choice leaves the reader once it is done.
    property string movingId: ""
    Connections {
        target: reader.page
        function onMoved(id) {
            if (id !== reader.movingId) return
            reader.movingId = ""
            reader.after()
        }
    }

    // The placeholder.
    Column {
        objectName: "mailNothingOpen"
        visible: reader.page.readerMode === "nothing"
        anchors.centerIn: parent
        width: parent.width - 48
        spacing: 8
        MailIcon { anchors.horizontalCenter: parent.horizontalCenter; name: "envelope"; size: 40; color: MailTheme.accent }
        Text { width: parent.width; horizontalAlignment: Text.AlignHCenter; text: "No message selected"; color: MailTheme.text; font.family: MailTheme.family; font.pixelSize: 16; font.weight: 600 }
        Text { textFormat: Text.PlainText; objectName: "mailPlaceholderLine"; width: parent.width; horizontalAlignment: Text.AlignHCenter; wrapMode: Text.WordWrap; text: reader.page.placeholderLine; color: MailTheme.muted; font.family: MailTheme.family; font.pixelSize: 13 }
    }

    // A new message fills the pane; a different draft gets a fresh pane.
    Loader {
        anchors.fill: parent
        active: reader.page.readerMode === "compose"
        property int serial: reader.page.draftSerial
        onSerialChanged: if (active) { active = false; active = Qt.binding(() => reader.page.readerMode === "compose") }
        sourceComponent: MailCompose { page: reader.page; standalone: true; onDone: reader.after() }
    }

    Item {
        anchors.fill: parent
        visible: reader.page.readerMode === "conversation"
        Rectangle {
            id: toolbar
            objectName: "mailReaderToolbar"
            width: parent.width; height: 48
            color: MailTheme.white
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: MailTheme.border }
            AppNavBarBackButton { objectName: "mailReaderBack"; visible: reader.hasBack; x: 8; anchors.verticalCenter: parent.verticalCenter; onBack: () => reader.back() }
            Row {
                anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
                spacing: 2
                MailIconButton {
                    objectName: "mailArchive"
                    iconName: "archive"; tip: "Archive"
                    enabled: reader.page.folderKind !== "archive"
                    onClicked: { reader.page.moveTo(reader.reading.id, "archive"); reader.after() }
                }
                MailIconButton {
                    objectName: "mailDelete"
                    iconName: reader.page.folderKind === "trash" ? "inbox" : "trash"
                    tip: reader.page.folderKind === "trash" ? "Move to Inbox" : "Delete"
                    onClicked: { reader.page.moveTo(reader.reading.id, reader.page.folderKind === "trash" ? "inbox" : "trash"); reader.after() }
                }
                MailIconButton { objectName: "mailMarkUnread"; iconName: "envelope"; tip: "Mark as unread"; onClicked: { reader.page.markUnreadAndClose(reader.reading.id); reader.after() } }
                MailIconButton {
                    id: moveButton
                    objectName: "mailMoveTo"
                    iconName: "folderMove"; tip: "Move to"
                    onClicked: moveMenu.open()
                    Menu {
                        id: moveMenu
                        y: moveButton.height
                        Repeater {
                            model: reader.reading.id ? reader.page.moveTargets(reader.reading.id) : []
                            MailMenuItem { value: modelData.id; iconName: modelData.icon; text: modelData.name; onTriggered: { reader.movingId = reader.reading.id; reader.page.move(reader.reading.id, modelData.id) } }
                        }
                    }
                }
                MailIconButton { iconName: "tag"; tip: "Tags"; onClicked: reader.page.comingSoon() }
                MailIconButton {
                    id: moreButton
                    objectName: "mailReaderMore"
                    iconName: "more"; tip: "More"
                    onClicked: moreMenu.open()
                    Menu {
                        id: moreMenu
                        y: moreButton.height
                        MailMenuItem { value: "star"; iconName: "star"; text: reader.reading.starred ? "Unstar" : "Star"; onTriggered: reader.page.toggleStar(reader.reading.id) }
                        MailMenuItem {
                            value: "spam"; iconName: "spam"; danger: true
                            visible: reader.page.folderKind !== "spam"; height: visible ? implicitHeight : 0
                            text: "Report spam"
                            onTriggered: { reader.page.moveTo(reader.reading.id, "spam"); reader.after() }
                        }
                        MailMenuItem {
                            value: "close"; iconName: "close"
                            visible: !reader.hasBack; height: visible ? implicitHeight : 0
                            text: "Close"
                            onTriggered: reader.page.closeMessage()
                        }
                    }
                }
            }
        }
        Flickable {
            id: scroller
            objectName: "mailReaderScroll"
            anchors { left: parent.left; right: parent.right; top: toolbar.bottom; bottom: parent.bottom }
            contentHeight: column.height + 32
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            // An inline reply glides into view once shown; until the glide ends it follows the
            // pane's height, which settles only when the pane is first laid out.
            property bool revealing: false
            function revealEnd() {
                reveal.to = Math.max(0, contentHeight - height)
                reveal.restart()
            }
            onContentHeightChanged: if (revealing) revealEnd()
            NumberAnimation {
                id: reveal
                target: scroller; property: "contentY"
                duration: 200; easing.type: Easing.OutCubic
                onFinished: scroller.revealing = false
            }
            Column {
                id: column
                x: 16; y: 16
                width: scroller.width - 32
                spacing: 12
                RowLayout {
                    width: parent.width
                    TextEdit {
                        id: subject
                        textFormat: TextEdit.PlainText
                        objectName: "mailSubject"
                        Layout.fillWidth: true
                        readOnly: true; selectByMouse: true; wrapMode: TextEdit.Wrap
                        text: reader.reading.subject || ""
                        color: MailTheme.text; font.family: MailTheme.family; font.pixelSize: 18; font.weight: 600
                        MailLineHeight { document: subject.textDocument; factor: 1.35 }
                    }
                    MailIconButton {
                        iconName: "star"; active: reader.reading.starred === true
                        tint: reader.reading.starred ? MailTheme.star : MailTheme.muted
                        tip: reader.reading.starred ? "Unstar" : "Star"
                        onClicked: reader.page.toggleStar(reader.reading.id)
                    }
                }
                Flow {
                    visible: (reader.reading.tags || []).length > 0
                    width: parent.width; spacing: 6
                    Repeater { model: reader.reading.tags || []; MailTagChip { tag: modelData } }
                }
                // One card per message of the conversation, kept while the conversation keeps its
                // messages: an answer that changes a card's marks updates it in place, so a menu
                // the member opened on a card stays open under the pointer.
                Repeater {
                    model: reader.page.readerCards
                    MailCard {
                        required property var row
                        page: reader.page
                        message: row
                        canCollapse: reader.reading.many === true
                        onReply: (id, kind) => reader.reply(id, kind)
                    }
                }
                BusyIndicator { visible: reader.reading.spinner === true; running: visible; width: 24; height: 24 }
                Row {
                    objectName: "mailReplyButtons"
                    visible: reader.reading.inlineReply !== true
                    spacing: 8
                    MailOutlinedButton { objectName: "mailReply"; iconName: "reply"; label: "Reply"; onClicked: reader.reply(reader.reading.lastId, "reply") }
                    MailOutlinedButton { visible: reader.reading.replyAll === true; iconName: "replyAll"; label: "Reply all"; onClicked: reader.reply(reader.reading.lastId, "replyAll") }
                    MailOutlinedButton { iconName: "forward"; label: "Forward"; onClicked: reader.reply(reader.reading.lastId, "forward") }
                }
                Loader {
                    id: inline
                    width: parent.width
                    active: reader.reading.inlineReply === true
                    property int serial: reader.page.draftSerial
                    onSerialChanged: if (active) { active = false; active = Qt.binding(() => reader.reading.inlineReply === true) }
                    sourceComponent: MailCompose { page: reader.page; standalone: false }
                    onLoaded: {
                        scroller.revealing = true
                        Qt.callLater(scroller.revealEnd)
                    }
                }
            }
        }
    }
}
