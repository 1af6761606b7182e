import QtQuick
import QtQuick.Layouts
import Tarvo.Mail

// One conversation of the list: avatar or check box, writers (or "To: ..."), marks and date,
// subject, preview and file chips; quick actions while the pointer is over it.
Rectangle {
    id: row
    property MailPageModel page
    property var entry: ({})
    property bool interactive: true
    // Off when the list's drag area takes the taps itself.
    property bool tapEnabled: true
    // True while the row is being dragged: the pointer has left it for the drag card, so the row
    // is no longer hovered, though the drag's grab keeps the hover from hearing it go.
    property bool dragged: false
    signal tapped()
    objectName: "mailRow_" + (entry.id || "")
    height: !!entry.files && entry.files.length > 0 ? 96 : 72
    Accessible.role: Accessible.ListItem
    Accessible.name: entry.firstPlain || ""
    Accessible.description: (entry.unread ? "Unread" : "Read") + (entry.starred ? ", starred" : "")
    readonly property bool hovered: interactive && !dragged && hover.hovered
    color: entry.selected ? MailTheme.selected : entry.checked ? MailTheme.checked
         : hovered ? MailTheme.hover : MailTheme.white
    Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: MailTheme.cardBorder }
    Rectangle {
        visible: row.entry.unread === true
        x: 3; y: 24; width: 6; height: 6; radius: 3; color: MailTheme.accent
    }
    HoverHandler { id: hover; enabled: row.interactive }
    TapHandler { enabled: row.interactive && row.tapEnabled; onTapped: row.tapped() }

    Item {
        id: avatarBox
        x: 14; y: 12; width: 32; height: 32
        MailAvatar { visible: !(row.entry.checked === true || row.entry.checking === true); address: row.entry.avatar; size: 32 }
        Rectangle {
            visible: row.entry.checked === true || row.entry.checking === true
            anchors.fill: parent; radius: 16; color: row.color
            MailCheckbox { anchors.centerIn: parent; state: row.entry.checked === true ? 2 : 0; interactive: false }
        }
        TapHandler { enabled: row.interactive && row.tapEnabled; onTapped: row.page.toggleChecked(row.entry.id) }
    }
    ColumnLayout {
        anchors { left: avatarBox.right; leftMargin: 10; right: parent.right; rightMargin: 12; top: parent.top; topMargin: 10 }
        spacing: 2
        RowLayout {
            Layout.fillWidth: true
            spacing: 6
            Text { visible: row.entry.draftMark === true; text: "Draft"; color: MailTheme.danger; font.family: MailTheme.family; font.pixelSize: 13; font.weight: 600 }
            Text {
                objectName: "mailRowFirst"
                Layout.fillWidth: true
                text: row.entry.first || ""
                textFormat: Text.RichText
                clip: true
                maximumLineCount: 1
                color: MailTheme.text
                font.family: MailTheme.family; font.pixelSize: 13; font.weight: row.entry.unread ? 600 : 500
            }
            MailTagChip { visible: !!row.entry.tag && row.entry.tag.name !== undefined; tag: row.entry.tag || ({}) }
            MailIcon { visible: row.entry.threadSize > 1; name: "bubbles"; size: 14 }
            Text { textFormat: Text.PlainText; visible: row.entry.threadSize > 1; text: row.entry.threadSize || ""; color: MailTheme.muted; font.family: MailTheme.family; font.pixelSize: 11 }
            MailIcon { visible: row.entry.hasAttachments === true; name: "paperclip"; size: 14 }
            MailIcon { visible: row.entry.starred === true; name: "star"; size: 14; filled: true; color: MailTheme.star }
            Text {
                textFormat: Text.PlainText
                text: row.entry.date || ""
                color: row.entry.unread ? MailTheme.text : MailTheme.muted
                font.family: MailTheme.family; font.pixelSize: 12
            }
        }
        Text {
            objectName: "mailRowSubject"
            Layout.fillWidth: true
            text: row.entry.subject || ""
            textFormat: Text.RichText
            clip: true; maximumLineCount: 1
            color: MailTheme.text
            font.family: MailTheme.family; font.pixelSize: 13; font.weight: row.entry.unread ? 600 : 400
        }
        Text {
            Layout.fillWidth: true
            text: row.entry.preview || ""
            textFormat: Text.RichText
            clip: true; maximumLineCount: 1
            color: MailTheme.muted
            font.family: MailTheme.family; font.pixelSize: 12
        }
        Row {
            visible: !!row.entry.files && row.entry.files.length > 0
            spacing: 6
            topPadding: 4
            Repeater {
                model: row.entry.files || []
                Rectangle {
                    height: 20; radius: 4
                    width: Math.min(150, chipRow.implicitWidth + 12)
                    border.color: MailTheme.border; border.width: 1; color: MailTheme.white
                    clip: true
                    Row {
                        id: chipRow
                        x: 6; anchors.verticalCenter: parent.verticalCenter
                        spacing: 4
                        MailIcon { name: modelData.icon; color: modelData.color; size: 12; anchors.verticalCenter: parent.verticalCenter }
                        Text { textFormat: Text.PlainText; width: Math.min(implicitWidth, 150 - 40 - ext.implicitWidth); elide: Text.ElideRight; text: modelData.base; color: MailTheme.text; font.family: MailTheme.family; font.pixelSize: 11 }
                        Text { id: ext; textFormat: Text.PlainText; text: modelData.ext; color: MailTheme.muted; font.family: MailTheme.family; font.pixelSize: 11 }
                    }
                }
            }
            Text { textFormat: Text.PlainText; visible: row.entry.moreFiles > 0; text: "+" + row.entry.moreFiles; color: MailTheme.muted; font.family: MailTheme.family; font.pixelSize: 11; anchors.verticalCenter: parent.verticalCenter }
        }
    }
    Rectangle {
        objectName: "mailRowActions"
        visible: row.hovered
        anchors { top: parent.top; topMargin: 5; right: parent.right; rightMargin: 8 }
        width: actions.width; height: actions.height; color: row.color
        Row {
            id: actions
            MailIconButton { iconName: "archive"; tip: "Archive"; boxSize: 26; iconSize: 16; onClicked: row.page.moveTo(row.entry.id, "archive") }
            MailIconButton {
                iconName: "star"; boxSize: 26; iconSize: 16
                active: row.entry.starred === true
                tint: row.entry.starred ? MailTheme.star : MailTheme.control
                tip: row.entry.starred ? "Unstar" : "Star"
                onClicked: row.page.toggleStar(row.entry.id)
            }
            MailIconButton {
                iconName: row.entry.unread ? "envelopeOpen" : "envelope"; boxSize: 26; iconSize: 16
                tip: row.entry.unread ? "Mark as read" : "Mark as unread"
                onClicked: row.page.toggleRead(row.entry.id)
            }
            MailIconButton {
                iconName: row.entry.inTrash ? "inbox" : "trash"; boxSize: 26; iconSize: 16
                tint: row.entry.inTrash ? MailTheme.control : MailTheme.danger
                tip: row.entry.inTrash ? "Move to Inbox" : "Delete"
                onClicked: row.page.moveTo(row.entry.id, row.entry.inTrash ? "inbox" : "trash")
            }
        }
    }
}
