import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Tarvo.Mail

// A message of the open conversation: as a card (head, details, body, attachments) when
// expanded, else as one line that expands on a click.
Item {
    id: card
    property MailPageModel page
    property var message: ({})
    property bool canCollapse: false
    property bool detailsShown: false
    signal reply(string id, string kind)
    objectName: "mailCard_" + (message.id || "")
    width: parent ? parent.width : 0
    height: message.expanded ? full.height : line.height

    Rectangle {
        id: line
        objectName: "mailLine"
        visible: !card.message.expanded
        width: parent.width; height: 44; radius: 8
        color: MailTheme.white; border.color: MailTheme.cardBorder
        Accessible.role: Accessible.Button
        Accessible.name: card.message.from ? card.message.from.display : ""
        RowLayout {
            anchors { fill: parent; leftMargin: 12; rightMargin: 12 }
            spacing: 10
            MailAvatar { address: card.message.from || ({}); size: 24 }
            Text {
                textFormat: Text.PlainText
                Layout.preferredWidth: 140
                elide: Text.ElideRight
                text: (card.message.from ? card.message.from.display : "") + (card.message.isMine ? " (you)" : "")
                color: MailTheme.text; font.family: MailTheme.family; font.pixelSize: 13; font.weight: 600
            }
            Text { textFormat: Text.PlainText; Layout.fillWidth: true; elide: Text.ElideRight; text: card.message.preview || ""; color: MailTheme.muted; font.family: MailTheme.family; font.pixelSize: 13 }
            Text { textFormat: Text.PlainText; text: card.message.date || ""; color: MailTheme.muted; font.family: MailTheme.family; font.pixelSize: 12 }
        }
        TapHandler { onTapped: card.page.toggleExpanded(card.message.id) }
    }

    Rectangle {
        id: full
        visible: card.message.expanded === true
        width: parent.width
        height: content.height + 24
        radius: 8
        color: MailTheme.white; border.color: MailTheme.cardBorder
        Column {
            id: content
            x: 16; y: 12
            width: parent.width - 32
            spacing: 12
            RowLayout {
                width: parent.width
                spacing: 10
                MailAvatar { Layout.alignment: Qt.AlignTop; address: card.message.from || ({}); size: 36 }
                Column {
                    // The rest of the row, whatever the sender's length: long names are cut.
                    Layout.fillWidth: true
                    Layout.preferredWidth: 0
                    spacing: 2
                    Row {
                        // The name takes what the address (at most half the row) leaves.
                        width: parent.width
                        spacing: 6
                        Text {
                            id: senderName
                            objectName: "mailCardSender"
                            width: Math.min(implicitWidth, parent.width - (senderEmail.visible ? Math.min(senderEmail.implicitWidth, parent.width / 2) + parent.spacing : 0))
                            textFormat: Text.PlainText; elide: Text.ElideRight
                            text: card.message.from ? card.message.from.display : ""
                            color: MailTheme.text; font.family: MailTheme.family; font.pixelSize: 14; font.weight: 600
                        }
                        Text {
                            id: senderEmail
                            anchors.baseline: senderName.baseline
                            width: Math.min(implicitWidth, parent.width - senderName.width - parent.spacing)
                            visible: (card.message.fromEmail || "").length > 0
                            textFormat: Text.PlainText; elide: Text.ElideRight
                            text: card.message.fromEmail || ""
                            color: MailTheme.muted; font.family: MailTheme.family; font.pixelSize: 12
                        }
                    }
                    Row {
                        objectName: "mailRecipientSummary"
                        visible: (card.message.summary || "").length > 0
                        width: parent.width
                        spacing: 2
                        Text { textFormat: Text.PlainText; width: Math.min(implicitWidth, parent.width - 20); elide: Text.ElideRight; text: card.message.summary || ""; color: MailTheme.muted; font.family: MailTheme.family; font.pixelSize: 12 }
                        MailIcon { name: card.detailsShown ? "chevronUp" : "chevronDown"; size: 12 }
                        TapHandler { onTapped: card.detailsShown = !card.detailsShown }
                    }
                }
                Text { objectName: "mailCardDate"; textFormat: Text.PlainText; Layout.alignment: Qt.AlignTop; text: card.message.date || ""; color: MailTheme.muted; font.family: MailTheme.family; font.pixelSize: 12 }
                MailIconButton { Layout.alignment: Qt.AlignTop; iconName: "reply"; tip: "Reply"; onClicked: card.reply(card.message.id, "reply") }
                MailIconButton { Layout.alignment: Qt.AlignTop; iconName: "replyAll"; tip: "Reply all"; onClicked: card.reply(card.message.id, "replyAll") }
                MailIconButton { Layout.alignment: Qt.AlignTop; iconName: "forward"; tip: "Forward"; onClicked: card.reply(card.message.id, "forward") }
                MailIconButton {
                    id: more
                    objectName: "mailCardMore"
                    Layout.alignment: Qt.AlignTop
                    iconName: "more"; tip: "More"
                    onClicked: moreMenu.open()
                    Menu {
                        id: moreMenu
                        objectName: "mailCardMenu"
                        y: more.height
                        MailMenuItem { value: "star"; iconName: "star"; text: card.message.starred ? "Unstar" : "Star"; onTriggered: card.page.toggleStar(card.message.id) }
                        MailMenuItem {
                            value: "unread"; iconName: card.message.unread ? "envelopeOpen" : "envelope"
                            text: card.message.unread ? "Mark as read" : "Mark as unread"
                            onTriggered: card.page.toggleRead(card.message.id)
                        }
                        MailMenuItem { value: "original"; iconName: "fileText"; text: "Show original"; onTriggered: original.open() }
                    }
                }
                MailIconButton { Layout.alignment: Qt.AlignTop; visible: card.canCollapse; iconName: "chevronUp"; tip: "Collapse"; onClicked: card.page.toggleExpanded(card.message.id) }
            }
            GridLayout {
                objectName: "mailDetails"
                visible: card.detailsShown
                columns: 2
                columnSpacing: 12
                rowSpacing: 4
                Repeater {
                    model: [["From", card.message.detailsFrom], ["To", card.message.detailsTo], ["Cc", card.message.detailsCc], ["Date", card.message.detailsDate]]
                    delegate: Text {
                        textFormat: Text.PlainText
                        required property var modelData
                        required property int index
                        visible: (modelData[1] || "").length > 0
                        text: modelData[0]
                        color: MailTheme.muted; font.family: MailTheme.family; font.pixelSize: 12
                        Layout.row: index; Layout.column: 0
                    }
                }
                Repeater {
                    model: [card.message.detailsFrom, card.message.detailsTo, card.message.detailsCc, card.message.detailsDate]
                    delegate: TextEdit {
                        textFormat: TextEdit.PlainText
                        required property var modelData
                        required property int index
                        visible: (modelData || "").length > 0
                        readOnly: true; selectByMouse: true
                        text: modelData || ""
                        color: MailTheme.text; font.family: MailTheme.family; font.pixelSize: 12
                        Layout.row: index; Layout.column: 1
                    }
                }
            }
            BusyIndicator { visible: card.message.loadingBody === true; running: visible; width: 24; height: 24 }
            MailBody { visible: card.message.loadingBody !== true; width: parent.width; page: card.page; message: card.message }
            Column {
                visible: (card.message.attachments || []).length > 0
                width: parent.width
                spacing: 8
                Text {
                    textFormat: Text.PlainText
                    readonly property int n: (card.message.attachments || []).length
                    text: n + " " + (n === 1 ? "attachment" : "attachments")
                    color: MailTheme.muted; font.family: MailTheme.family; font.pixelSize: 12; font.weight: 600
                }
                Flow {
                    width: parent.width
                    spacing: 8
                    Repeater {
                        model: card.message.attachments || []
                        Rectangle {
                            width: 220; height: 48; radius: 8
                            color: MailTheme.white; border.color: MailTheme.border
                            Rectangle {
                                id: kind
                                x: 8; anchors.verticalCenter: parent.verticalCenter
                                width: 32; height: 32; radius: 6
                                color: MailTheme.over(modelData.color, 0.1)
                                MailIcon { anchors.centerIn: parent; name: modelData.icon; color: modelData.color; size: 18 }
                            }
                            Column {
                                anchors { left: kind.right; leftMargin: 8; right: download.left; verticalCenter: parent.verticalCenter }
                                Text { textFormat: Text.PlainText; width: parent.width; elide: Text.ElideRight; text: modelData.name; color: MailTheme.text; font.family: MailTheme.family; font.pixelSize: 12; font.weight: 500 }
                                Text { textFormat: Text.PlainText; text: modelData.size; color: MailTheme.muted; font.family: MailTheme.family; font.pixelSize: 11 }
                            }
                            MailIconButton {
                                id: download
                                anchors { right: parent.right; rightMargin: 6; verticalCenter: parent.verticalCenter }
                                iconName: "download"; tip: "Download"
                                onClicked: card.page.comingSoon()
                            }
                        }
                    }
                }
            }
        }
    }

    Popup {
        id: original
        objectName: "mailOriginal"
        parent: card.Window.window ? card.Window.window.contentItem : card
        anchors.centerIn: parent
        width: Math.min(760, parent ? parent.width - 40 : 760)
        height: Math.min(640, parent ? parent.height - 40 : 640)
        modal: true
        padding: 0
        background: Rectangle { radius: 8; color: MailTheme.white }
        Item {
            anchors.fill: parent
            Text { x: 16; y: 14; text: "Original message"; color: MailTheme.text; font.family: MailTheme.family; font.pixelSize: 15; font.weight: 600 }
            Row {
                anchors { right: parent.right; rightMargin: 8; top: parent.top; topMargin: 8 }
                MailIconButton { iconName: "copy"; tip: "Copy"; onClicked: { source.selectAll(); source.copy(); source.deselect(); card.page.snack("Copied") } }
                MailIconButton { iconName: "close"; tip: "Close"; onClicked: original.close() }
            }
            Rectangle { y: 46; width: parent.width; height: 1; color: MailTheme.border }
            Flickable {
                anchors { fill: parent; topMargin: 47; margins: 12 }
                contentHeight: source.height
                clip: true
                TextEdit {
                    id: source
                    textFormat: TextEdit.PlainText
                    width: parent.width
                    readOnly: true; selectByMouse: true
                    wrapMode: TextEdit.WrapAnywhere
                    text: card.message.original || ""
                    font.family: "monospace"; font.pixelSize: 12
                    color: MailTheme.text
                }
            }
        }
    }
}
