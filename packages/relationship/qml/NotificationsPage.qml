import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Relationship
// What the relationship service told the member, by day with today first, under type filters. A
// reminder notification opens its contact.
Item {
    id: page
    objectName: "notificationsPage"
    property NotificationsController controller: NotificationsController {}
    implicitHeight: Math.max(column.height + 24, 320)
    Component.onCompleted: controller.initItem()

    BaseView {
        anchors.fill: parent
        pendingIds: page.controller.pendingIds
        builder: Component { Item {} }
    }
    Column {
        id: column
        width: page.width
        Flickable {
            objectName: "notificationFilters"
            width: parent.width; height: 48
            contentWidth: chips.width
            flickableDirection: Flickable.HorizontalFlick
            clip: true
            Row {
                id: chips
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                Repeater {
                    model: VariantRowsModel { key: "type"; rows: page.controller.filters }
                    delegate: BouncingWidget {
                        id: filter
                        required property var row
                        required property int index
                        objectName: "notificationFilter" + index
                        width: chip.width; height: 32
                        Accessible.role: Accessible.CheckBox
                        Accessible.name: I18n.t(filter.row.titleKey) + I18n.refresh
                        Accessible.checkable: true
                        Accessible.checked: filter.row.selected
                        onPressed: page.controller.tapFilter(filter.row.type)
                        Rectangle {
                            id: chip
                            width: label.implicitWidth + 24; height: 32; radius: 16
                            color: filter.row.selected ? Theme.neutral : Theme.surface
                            border.width: filter.row.selected ? 0 : 1; border.color: Theme.borderChip
                            Text { id: label; textFormat: Text.PlainText; anchors.centerIn: parent; text: I18n.t(filter.row.titleKey) + I18n.refresh; font: TextStyles.medium(Theme.fontBody); color: Theme.textInk }
                        }
                    }
                }
            }
        }
        EmptyDataWidget {
            objectName: "notificationsEmpty"
            visible: page.controller.empty
            anchors.horizontalCenter: parent.horizontalCenter
            text: "looks_like_nothing_here_yet"; textSize: 18
        }
        Repeater {
            model: VariantRowsModel { key: "title"; rows: page.controller.groups }
            delegate: Column {
                id: group
                required property var row
                required property int index
                objectName: "notificationGroup" + index
                width: column.width
                Item { width: 1; height: 12 }
                Text { textFormat: Text.PlainText; objectName: "notificationGroupTitle" + group.index; text: I18n.t(group.row.title) + I18n.refresh; font: TextStyles.medium(Theme.fontTitle); color: Theme.textInk }
                Item { width: 1; height: 8 }
                Repeater {
                    model: VariantRowsModel { key: "id"; rows: group.row.rows }
                    delegate: BouncingWidget {
                        id: note
                        required property var row
                        required property int index
                        objectName: "notification" + group.index + "_" + index
                        width: group.width; height: rowColumn.height + 12
                        Accessible.name: note.row.title
                        onPressed: page.controller.openNotification(group.index, index)
                        Column {
                            id: rowColumn
                            width: parent.width
                            Row {
                                width: parent.width
                                spacing: 12
                                Rectangle {
                                    width: 40; height: 40; radius: 20
                                    color: Theme.accentMist
                                    AppIcon { anchors.centerIn: parent; name: note.row.icon; width: 18; height: 18; color: Theme.accent }
                                }
                                Column {
                                    width: parent.width - 52
                                    Item {
                                        width: parent.width; height: titleText.height
                                        Text { id: titleText; textFormat: Text.PlainText; width: parent.width - time.width - 8; text: note.row.title; elide: Text.ElideRight; font: TextStyles.bold(Theme.fontSubtitle); color: Theme.textInk }
                                        Text { id: time; textFormat: Text.PlainText; anchors.right: parent.right; text: note.row.time; font: TextStyles.regular(Theme.fontCaption); color: Theme.textSecondary }
                                    }
                                    Text { textFormat: Text.PlainText; width: parent.width; text: note.row.body; wrapMode: Text.Wrap; font: TextStyles.regular(Theme.fontBody); color: Theme.textSecondary }
                                }
                            }
                            Item { width: 1; height: 12 }
                            Rectangle { width: parent.width; height: 1; color: Theme.borderRest }
                        }
                    }
                }
            }
        }
    }
}
