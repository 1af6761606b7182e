import QtQuick
import Tarvo.Mail

// What follows the pointer while rows are dragged: a copy of the row, a pile edge and a count
// when several are dragged, and a strip saying what a drop would do.
Item {
    id: card
    property MailPageModel page
    property var entry: ({})
    readonly property int count: page.dragCount
    width: 320
    height: inner.height
    Rectangle {
        visible: card.count > 1
        x: 6; y: 6; width: inner.width; height: inner.height; radius: 8
        color: MailTheme.white; border.color: MailTheme.border
    }
    // Outside the card, whose clip would cut it.
    MailShadow { target: inner; opacity: inner.opacity }
    Rectangle {
        id: inner
        width: parent.width
        height: rowCopy.height + 28
        radius: 8
        color: MailTheme.white
        border.color: MailTheme.border
        opacity: 0.96
        clip: true
        MailRow { id: rowCopy; width: parent.width; page: card.page; entry: card.entry; interactive: false }
        Rectangle {
            objectName: "mailWhereTo"
            anchors { top: rowCopy.bottom; left: parent.left; right: parent.right }
            height: 28
            readonly property bool over: card.page.dropAction.length > 0
            color: over ? MailTheme.dropTint : MailTheme.stripIdle
            Rectangle { width: parent.width; height: 1; color: MailTheme.border }
            Row {
                x: 10; anchors.verticalCenter: parent.verticalCenter; spacing: 6
                MailIcon { name: "folderMove"; size: 14; color: parent.parent.over ? MailTheme.accent : MailTheme.disabled }
                Text {
                    textFormat: Text.PlainText
                    objectName: "mailWhereToText"
                    width: 280; elide: Text.ElideRight
                    text: parent.parent.over ? card.page.dropAction : "Drag onto a folder"
                    color: parent.parent.over ? MailTheme.accent : MailTheme.muted
                    font.family: MailTheme.family; font.pixelSize: 12; font.weight: parent.parent.over ? 600 : 400
                }
            }
        }
    }
    Rectangle {
        objectName: "mailDragBadge"
        visible: card.count > 1
        x: inner.width - width + 8; y: -8
        height: 20; radius: 10; width: Math.max(20, badgeText.implicitWidth + 10)
        color: MailTheme.accent
        Text { id: badgeText; textFormat: Text.PlainText; anchors.centerIn: parent; text: card.count; color: MailTheme.white; font.family: MailTheme.family; font.pixelSize: 11; font.weight: 600 }
    }
}
