import QtQuick
import Tarvo.Mail

// The list's filter: all or unread, with attachments, starred, and "Clear filters".
Column {
    id: panel
    objectName: "mailFilterPanel"
    property MailPageModel page
    readonly property var filter: page.filter
    width: 268
    spacing: 10
    Text { text: "Show"; color: MailTheme.muted; font.family: MailTheme.family; font.pixelSize: 11; font.weight: 600 }
    Rectangle {
        width: parent.width; height: 30; radius: 6; color: MailTheme.selected
        Row {
            anchors.fill: parent; anchors.margins: 2
            Repeater {
                model: [["All", false], ["Unread", true]]
                Rectangle {
                    objectName: "mailFilter" + modelData[0]
                    width: parent.width / 2; height: parent.height; radius: 5
                    readonly property bool on: panel.filter.unread === modelData[1]
                    color: on ? MailTheme.white : MailTheme.transparent
                    MailShadow { visible: parent.on; lift: 2 }
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData[0]
                    Text { textFormat: Text.PlainText; anchors.centerIn: parent; text: modelData[0]; color: MailTheme.text; font.family: MailTheme.family; font.pixelSize: 12; font.weight: parent.on ? 600 : 400 }
                    TapHandler { onTapped: panel.page.setFilter(modelData[1], panel.filter.withAttachments, panel.filter.starred) }
                }
            }
        }
    }
    Repeater {
        model: [["Has attachments", "withAttachments"], ["Starred", "starred"]]
        Row {
            objectName: "mailFilterOption_" + modelData[1]
            spacing: 6
            Accessible.role: Accessible.CheckBox
            Accessible.name: modelData[0]
            MailCheckbox { state: panel.filter[modelData[1]] ? 2 : 0; interactive: false }
            Text { textFormat: Text.PlainText; anchors.verticalCenter: parent.verticalCenter; text: modelData[0]; color: MailTheme.text; font.family: MailTheme.family; font.pixelSize: 13 }
            TapHandler {
                onTapped: {
                    const f = panel.filter
                    panel.page.setFilter(f.unread, modelData[1] === "withAttachments" ? !f.withAttachments : f.withAttachments,
                                         modelData[1] === "starred" ? !f.starred : f.starred)
                }
            }
        }
    }
    Rectangle { width: parent.width; height: 1; color: MailTheme.border }
    Item {
        width: parent.width; height: 28
        MailOutlinedButton {
            objectName: "mailClearFilters"
            anchors.right: parent.right
            label: "Clear filters"
            labelColor: panel.filter.any ? MailTheme.text : MailTheme.disabled
            onClicked: if (panel.filter.any) panel.page.setFilter(false, false, false)
        }
    }
}
