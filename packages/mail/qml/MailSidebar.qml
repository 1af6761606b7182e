import QtQuick
import QtQuick.Controls.Basic
import Tarvo.Mail
import Tarvo.UiKit

// The left column: the mailbox card, Compose, the folder, own-folder and tag groups (each folder
// row a drop target for dragged rows) and the foot with settings and the collapse toggle.
Rectangle {
    id: sidebar
    objectName: "mailSidebar"
    property MailPageModel page
    property bool collapsible: true
    // A pushed page in the wide layout has no top bar: its way back is in the sidebar's foot.
    property bool hasBack: false
    signal back()
    readonly property bool collapsed: collapsible && page.sidebarCollapsed
    property var foldedGroups: ({})
    signal compose()
    signal picked()
    color: MailTheme.white

    function toggleGroup(title) {
        const next = Object.assign({}, foldedGroups)
        if (next[title]) delete next[title]; else next[title] = true
        foldedGroups = next
    }

    component GroupHeader: Item {
        id: header
        property string title
        property bool hasNew: false
        objectName: "mailGroup_" + title
        width: parent ? parent.width : 0
        height: sidebar.collapsed ? 9 : 28
        Rectangle {
            visible: sidebar.collapsed && header.title !== "Folders"
            anchors.centerIn: parent; width: parent.width - 16; height: 1; color: MailTheme.border
        }
        Item {
            anchors.fill: parent
            visible: !sidebar.collapsed
            MailIcon {
                id: chevron
                x: 10; anchors.verticalCenter: parent.verticalCenter
                name: "chevronDown"; size: 12
                rotation: sidebar.foldedGroups[header.title] ? -90 : 0
                Behavior on rotation { NumberAnimation { duration: 150 } }
            }
            Text {
                textFormat: Text.PlainText
                objectName: "mailGroupTitle_" + header.title
                anchors { left: chevron.right; leftMargin: 6; verticalCenter: parent.verticalCenter }
                text: header.title
                color: MailTheme.muted
                font.family: MailTheme.family; font.pixelSize: 11; font.weight: 600
            }
            TapHandler { onTapped: sidebar.toggleGroup(header.title) }
            MailIconButton {
                objectName: "mailGroupNew_" + header.title
                visible: header.hasNew
                anchors { right: parent.right; rightMargin: 6; verticalCenter: parent.verticalCenter }
                iconName: "plus"; tip: "New"; boxSize: 22; iconSize: 14
                onClicked: sidebar.page.comingSoon()
            }
        }
    }

    component Row_: Rectangle {
        id: row
        property var entry: ({})
        property bool isFolder: true
        property bool hovered: drop.containsDrag && row.accepting
        property bool accepting: false
        readonly property bool dragOn: sidebar.page.dragging
        objectName: (isFolder ? "mailFolder_" : "mailTag_") + (entry.name || "")
        width: parent ? parent.width : 0
        height: 32
        radius: 6
        Accessible.role: Accessible.Button
        Accessible.name: entry.name || ""
        opacity: dragOn && !(isFolder && sidebar.page.accepts(entry.id)) ? 0.4 : 1
        color: hovered ? MailTheme.dropTint
             : entry.selected ? MailTheme.selected
             : hover.hovered ? MailTheme.checked : MailTheme.transparent
        border.width: dragOn && isFolder && sidebar.page.accepts(entry.id) ? 1 : 0
        border.color: hovered ? MailTheme.accent : MailTheme.accentFaint
        readonly property color tint: hovered ? MailTheme.accent : entry.selected ? MailTheme.text : MailTheme.control
        MailIcon {
            id: rowIcon
            x: sidebar.collapsed ? (parent.width - width) / 2 : 10
            anchors.verticalCenter: parent.verticalCenter
            name: row.isFolder ? row.entry.icon : "tag"
            size: 18
            color: !row.isFolder && !row.hovered ? row.entry.color : row.tint
        }
        Rectangle {
            visible: sidebar.collapsed && (row.entry.pill || 0) > 0
            x: rowIcon.x + rowIcon.width - 3; y: rowIcon.y - 2
            width: 7; height: 7; radius: 3.5; color: MailTheme.accent
        }
        Text {
            textFormat: Text.PlainText
            visible: !sidebar.collapsed
            anchors { left: rowIcon.right; leftMargin: 10; right: badge.left; rightMargin: 6; verticalCenter: parent.verticalCenter }
            text: row.entry.name || ""
            elide: Text.ElideRight
            color: row.tint
            font.family: MailTheme.family; font.pixelSize: 13; font.weight: row.entry.selected ? 600 : 400
        }
        Item {
            id: badge
            visible: !sidebar.collapsed
            anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
            width: (row.entry.pill || 0) > 0 ? pill.width : count.implicitWidth
            height: 18
            Rectangle {
                id: pill
                visible: (row.entry.pill || 0) > 0
                objectName: "mailPill"
                height: 18; radius: 9; width: Math.max(18, pillText.implicitWidth + 10)
                color: MailTheme.accent
                Text { id: pillText; textFormat: Text.PlainText; anchors.centerIn: parent; text: row.entry.pill || ""; color: MailTheme.white; font.family: MailTheme.family; font.pixelSize: 11; font.weight: 600 }
            }
            Text {
                id: count
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                visible: !((row.entry.pill || 0) > 0) && (row.entry.count || 0) > 0
                text: row.entry.count || ""
                color: MailTheme.muted
                font.family: MailTheme.family; font.pixelSize: 12
            }
        }
        ToolTip.visible: sidebar.collapsed && hover.hovered
        ToolTip.delay: 300
        ToolTip.text: entry.name || ""
        HoverHandler { id: hover }
        TapHandler {
            onTapped: {
                if (row.isFolder) sidebar.page.selectFolder(row.entry.id)
                else sidebar.page.selectTag(row.entry.id)
                sidebar.picked()
            }
        }
        DropArea {
            id: drop
            anchors.fill: parent
            enabled: row.isFolder
            keys: ["tarvo/mail-rows"]
            onEntered: drag => { row.accepting = sidebar.page.dragEnter(row.entry.id); drag.accepted = row.accepting }
            onExited: { sidebar.page.dragLeave(row.entry.id); row.accepting = false }
            onDropped: drop => { sidebar.page.drop(row.entry.id); drop.accept() }
        }
    }

    Column {
        id: top
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 8 }
        spacing: 8
        // The mailbox card.
        Rectangle {
            width: parent.width; height: 48; radius: 8
            color: MailTheme.white
            border.width: sidebar.collapsed ? 0 : 1
            border.color: MailTheme.cardBorder
            Image {
                id: logo
                x: sidebar.collapsed ? (parent.width - width) / 2 : 8
                anchors.verticalCenter: parent.verticalCenter
                width: 28; height: 28
                source: "qrc:/packages/ui_kit/res/assets/images/logo_placeholder.svg"
                Rectangle {
                    visible: sidebar.page.mailboxLoaded
                    anchors { right: parent.right; bottom: parent.bottom; margins: -2 }
                    width: 9; height: 9; radius: 4.5; color: MailTheme.online
                    border.color: MailTheme.white; border.width: 2
                }
            }
            Column {
                visible: !sidebar.collapsed
                anchors { left: logo.right; leftMargin: 8; right: updown.left; verticalCenter: parent.verticalCenter }
                Text { textFormat: Text.PlainText; objectName: "mailMe"; width: parent.width; elide: Text.ElideRight; text: sidebar.page.me.email || ""; color: MailTheme.text; font.family: MailTheme.family; font.pixelSize: 12; font.weight: 600 }
                Text { textFormat: Text.PlainText; width: parent.width; text: sidebar.page.mailboxLoaded ? "Personal mailbox" : ""; color: MailTheme.muted; font.family: MailTheme.family; font.pixelSize: 11 }
            }
            MailIcon { id: updown; visible: !sidebar.collapsed; anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter } name: "chevronUpDown"; size: 14 }
        }
        // Compose.
        AbstractButton {
            id: composeButton
            objectName: "mailCompose"
            width: parent.width; height: 36
            hoverEnabled: true
            Accessible.role: Accessible.Button
            Accessible.name: "Compose"
            ToolTip.visible: sidebar.collapsed && hovered
            ToolTip.text: "Compose"
            background: Rectangle { radius: 8; color: composeButton.hovered ? MailTheme.accentDark : MailTheme.accent }
            contentItem: Item {
                Row {
                    anchors.centerIn: parent
                    spacing: 8
                    MailIcon { name: "pen"; size: 18; color: MailTheme.white; anchors.verticalCenter: parent.verticalCenter }
                    Text { visible: !sidebar.collapsed; text: "Compose"; color: MailTheme.white; font.family: MailTheme.family; font.pixelSize: 13; font.weight: 600; anchors.verticalCenter: parent.verticalCenter }
                }
            }
            onClicked: sidebar.compose()
        }
    }

    Flickable {
        id: groups
        objectName: "mailSidebarGroups"
        anchors { left: parent.left; right: parent.right; top: top.bottom; bottom: foot.top; margins: 8 }
        contentHeight: list.height
        clip: true
        // More folders and tags than the column holds scroll, as the message list does.
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { objectName: "mailSidebarScrollBar" }
        Column {
            id: list
            width: groups.width
            spacing: 2
            GroupHeader { title: "Folders" }
            Repeater {
                model: VariantRowsModel { key: "id"; rows: sidebar.collapsed || !sidebar.foldedGroups["Folders"] ? sidebar.page.folders : [] }
                Row_ { id: folderRow; required property var row; entry: folderRow.row }
            }
            GroupHeader { title: "Your folders"; hasNew: true }
            Repeater {
                model: VariantRowsModel { key: "id"; rows: sidebar.collapsed || !sidebar.foldedGroups["Your folders"] ? sidebar.page.customFolders : [] }
                Row_ { id: customFolderRow; required property var row; entry: customFolderRow.row }
            }
            GroupHeader { title: "Tags"; hasNew: true }
            Repeater {
                model: VariantRowsModel { key: "id"; rows: sidebar.collapsed || !sidebar.foldedGroups["Tags"] ? sidebar.page.tags : [] }
                Row_ { id: tagRow; required property var row; entry: tagRow.row; isFolder: false }
            }
        }
    }

    Item {
        id: foot
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: sidebar.collapsed ? 44 * ((sidebar.collapsible ? 2 : 1) + (sidebar.hasBack ? 1 : 0)) : 44
        Rectangle { width: parent.width; height: 1; color: MailTheme.border }
        MailIconButton {
            id: backButton
            objectName: "mailBack"
            visible: sidebar.hasBack
            x: sidebar.collapsed ? (parent.width - width) / 2 : 8; y: 7
            iconName: "back"; tip: "Back"
            onClicked: sidebar.back()
        }
        MailIconButton {
            id: settings
            objectName: "mailSettings"
            x: sidebar.collapsed ? (parent.width - width) / 2 : (sidebar.hasBack ? 42 : 8)
            y: sidebar.collapsed && sidebar.hasBack ? 51 : 7
            iconName: "sliders"; tip: "Mail settings"
            onClicked: sidebar.page.comingSoon()
        }
        MailIconButton {
            objectName: "mailCollapse"
            visible: sidebar.collapsible
            x: sidebar.collapsed ? (parent.width - width) / 2 : parent.width - width - 8
            y: sidebar.collapsed ? settings.y + 37 : 7
            iconName: sidebar.collapsed ? "panelOpen" : "panelClose"
            tip: sidebar.collapsed ? "Expand menu" : "Collapse menu"
            onClicked: sidebar.page.sidebarCollapsed = !sidebar.page.sidebarCollapsed
        }
    }
}
