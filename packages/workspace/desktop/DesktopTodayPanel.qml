import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Account
import Tarvo.Workspace

// What needs the member today, beside the launcher: tasks overdue or due today and unread chats,
// three of each, with links into the tasks and chat sections.
Rectangle {
    id: panel
    objectName: "todayPanel"
    property bool chatAvailable: false
    signal openTasks()
    signal openTask(string taskId)
    signal openChats()
    signal openChat(string conversationId)
    width: 340
    color: Theme.surface

    TodayPanelModel { id: todayModel }

    Rectangle { anchors { left: parent.left; top: parent.top; bottom: parent.bottom } width: 1; color: Theme.dividerBanner }

    Flickable {
        anchors { fill: parent; leftMargin: 1 }
        contentHeight: content.height + 48
        clip: true
        Column {
            id: content
            x: 20; y: 24
            width: parent.width - 40
            spacing: Theme.spacingS

            Text { objectName: "todayTitle"; text: I18n.t("today") + I18n.refresh; font: TextStyles.bold(Theme.fontHeading); color: Theme.textPrimary }
            Text { textFormat: Text.PlainText; objectName: "todayDate"; text: todayModel.dateLine; font: TextStyles.regular(Theme.fontBody); color: Theme.textSecondary }
            Item { width: 1; height: Theme.spacingM }

            Column {
                objectName: "todayTasks"
                visible: todayModel.hasTasks
                width: parent.width
                spacing: Theme.spacingS
                TodayBlockHeader {
                    titleKey: "my_tasks"; countText: I18n.ta("desktop_due_count", [todayModel.dueCount]) + I18n.refresh
                    linkKey: "desktop_open_tasks"; onLinkClicked: panel.openTasks()
                }
                Text { visible: todayModel.dueCount === 0; text: I18n.t("desktop_nothing_due") + I18n.refresh; font: TextStyles.regular(Theme.fontBody); color: Theme.textSecondary }
                Repeater {
                    model: VariantRowsModel { key: "id"; rows: todayModel.taskRows }
                    delegate: Item {
                        objectName: "todayTaskRow"
                        required property var row
                        Accessible.role: Accessible.Button
                        Accessible.name: row.title
                        Accessible.onPressAction: panel.openTask(row.id)
                        width: content.width; height: 48
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 16; height: 16; radius: 8
                            color: Theme.transparent
                            border.width: 2; border.color: row.inProgress ? Theme.avatarBlue : Theme.inactive
                        }
                        Column {
                            x: 28; anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - 28
                            Text { textFormat: Text.PlainText; text: row.title; width: parent.width; elide: Text.ElideRight; font: TextStyles.bold(Theme.fontBody); color: Theme.textPrimary }
                            Text {
                                textFormat: Text.PlainText
                                objectName: "todayTaskDue"
                                text: row.dueText + " · " + row.sourceText
                                font: TextStyles.regular(Theme.fontCaption)
                                color: row.overdue ? Theme.critical : Theme.caution
                            }
                        }
                        MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: panel.openTask(row.id) }
                    }
                }
            }

            Item { width: 1; height: Theme.spacingL; visible: chats.visible }

            Column {
                id: chats
                objectName: "todayChats"
                visible: panel.chatAvailable && todayModel.hasChats
                width: parent.width
                spacing: Theme.spacingS
                TodayBlockHeader {
                    titleKey: "desktop_unread_chats"; countText: String(todayModel.unreadChatCount)
                    linkKey: "desktop_open_chat"; onLinkClicked: panel.openChats()
                }
                Text { visible: todayModel.unreadChatCount === 0; textFormat: Text.PlainText; text: I18n.t("desktop_all_read") + I18n.refresh; font: TextStyles.regular(Theme.fontBody); color: Theme.textSecondary; Accessible.role: Accessible.StaticText; Accessible.name: text }
                Repeater {
                    model: VariantRowsModel { key: "id"; rows: todayModel.chatRows }
                    delegate: Item {
                        objectName: "todayChatRow"
                        required property var row
                        Accessible.role: Accessible.Button
                        Accessible.name: row.title
                        Accessible.onPressAction: panel.openChat(row.id)
                        width: content.width; height: 48
                        Rectangle {
                            id: initialsBox
                            anchors.verticalCenter: parent.verticalCenter
                            width: 32; height: 32; radius: Theme.radiusS
                            color: Theme.accentChat
                            Text { textFormat: Text.PlainText; objectName: "todayChatInitials"; anchors.centerIn: parent; text: row.initials; font: TextStyles.bold(Theme.fontSmall); color: Theme.textOnAccent }
                        }
                        Column {
                            x: 44; anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - 44 - unreadPill.width - 8
                            Text { textFormat: Text.PlainText; text: row.title; width: parent.width; elide: Text.ElideRight; maximumLineCount: 1; font: TextStyles.bold(Theme.fontBody); color: Theme.textPrimary }
                            Text { textFormat: Text.PlainText; visible: text !== ""; text: row.preview; width: parent.width; elide: Text.ElideRight; maximumLineCount: 1; font: TextStyles.regular(Theme.fontCaption); color: Theme.textSecondary }
                        }
                        Rectangle {
                            id: unreadPill
                            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                            width: Math.max(22, unreadText.implicitWidth + 12); height: 20; radius: 10
                            color: Theme.accentMiniApp
                            Text { id: unreadText; textFormat: Text.PlainText; anchors.centerIn: parent; text: row.unread; font: TextStyles.bold(Theme.fontCaption); color: Theme.textOnAccent }
                        }
                        MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: panel.openChat(row.id) }
                    }
                }
            }
        }
    }

    component TodayBlockHeader: Item {
        id: header
        property string titleKey
        property string countText
        property string linkKey
        signal linkClicked()
        width: content.width; height: 24
        // Heard as the block's title with its count.
        Accessible.role: Accessible.Heading
        Accessible.name: I18n.t(header.titleKey) + I18n.refresh
        Accessible.description: header.countText
        Row {
            anchors.verticalCenter: parent.verticalCenter
            spacing: Theme.spacingS
            Text { textFormat: Text.PlainText; text: I18n.t(header.titleKey) + I18n.refresh; font: TextStyles.bold(Theme.fontBodyLarge); color: Theme.textPrimary; Accessible.role: Accessible.Heading; Accessible.name: text }
            Text { textFormat: Text.PlainText; anchors.baseline: parent.children[0].baseline; text: header.countText; font: TextStyles.regular(Theme.fontCaption); color: Theme.textMuted; Accessible.role: Accessible.StaticText; Accessible.name: text }
        }
        Text {
            textFormat: Text.PlainText
            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
            text: I18n.t(header.linkKey) + I18n.refresh
            font: TextStyles.bold(Theme.fontSmall); color: Theme.accentMiniApp
            Accessible.role: Accessible.Link
            Accessible.name: text
            Accessible.onPressAction: header.linkClicked()
            MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: header.linkClicked() }
        }
    }
}
