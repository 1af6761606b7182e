import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Notifications

// One notification: the application's tile with the kind's badge, the subject and time, the
// cleaned body, the old and new value of a change and one follow-up button. A tap reads it; the
// button reads it too, then says the follow-up is coming.
Rectangle {
    id: row
    required property var item
    property bool unread: item.unread
    signal tapped()
    // The follow-up button: the row is read, then the member hears the follow-up is coming. The
    // list answers both at once, since reading the row may rebuild it.
    signal actionPressed()
    width: parent ? parent.width : 360
    height: column.height + 28
    color: area.pressed ? FeedColors.rowPressed : (unread ? FeedColors.notificationUnread : Theme.transparent)
    Behavior on color { ColorAnimation { duration: ReducedMotion.reduced ? 0 : 200 } }
    Accessible.role: Accessible.ListItem
    Accessible.name: item.subject
    Accessible.description: unread ? I18n.t("notifications_unread") + I18n.refresh : ""
    Accessible.onPressAction: row.tapped()

    MouseArea { id: area; anchors.fill: parent; onClicked: row.tapped() }
    Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.dividerRow }

    Column {
        id: column
        x: 16; y: 14
        width: row.width - 32
        spacing: 10
        Row {
            width: parent.width
            spacing: 8
            Item {
                objectName: "notificationTile"
                width: 44; height: 44
                Rectangle {
                    width: 40; height: 40; radius: 12
                    color: FeedColors.tile(row.item.app)
                    AppIcon {
                        anchors.centerIn: parent; width: 20; height: 20
                        name: ["sparkle", "twoPeople", "checklist", "briefcase"][row.item.app] || "notification"
                        color: FeedColors.tileIcon(row.item.app)
                    }
                }
                Rectangle {
                    objectName: "notificationKindBadge"
                    visible: row.item.kind !== 4
                    x: 24; y: 24; width: 20; height: 20; radius: 10
                    color: FeedColors.kindBadge(row.item.kind)
                    border.width: 2; border.color: Theme.surface
                    Text {
                        visible: row.item.kind === 0
                        anchors.centerIn: parent; text: "@"
                        font: TextStyles.bold(10); color: Theme.textOnAccent
                    }
                    AppIcon {
                        visible: row.item.kind !== 0
                        anchors.centerIn: parent; width: 12; height: 12
                        name: ["", "phoneIcon", "arrowRightIcon", "simpleCheckMark", ""][row.item.kind]
                        color: Theme.textOnAccent
                    }
                }
            }
            Column {
                width: parent.width - 44 - 8 - (row.unread ? 17 : 0)
                spacing: 6
                Item {
                    width: parent.width; height: Math.max(subject.height, time.height)
                    Text {
                        id: subject
                        textFormat: Text.PlainText
                        objectName: "notificationSubject"
                        width: parent.width - time.width - 8
                        text: row.item.subject; wrapMode: Text.Wrap
                        font: row.unread ? TextStyles.bold(15) : TextStyles.medium(15)
                        color: Theme.textPrimary
                    }
                    Text {
                        id: time
                        textFormat: Text.PlainText
                        anchors { right: parent.right; baseline: subject.baseline }
                        text: row.item.time
                        font: row.unread ? TextStyles.bold(12) : TextStyles.medium(12)
                        color: row.unread ? Theme.accent : Theme.textMuted
                    }
                }
                Text {
                    objectName: "notificationBody"
                    visible: row.item.body.length > 0
                    width: parent.width
                    text: row.item.body; wrapMode: Text.Wrap; textFormat: Text.PlainText
                    lineHeight: 1.45
                    font: TextStyles.regular(14); color: Theme.textSecondary
                }
                Row {
                    objectName: "notificationChange"
                    visible: row.item.hasChange
                    spacing: 6
                    FeedChip { text: row.item.oldValue; color: FeedColors.oldChip; textColor: FeedColors.oldChipText; maxWidth: (column.width - 100) / 2 }
                    AppIcon { anchors.verticalCenter: parent.verticalCenter; width: 12; height: 12; name: "arrowRightIcon"; color: Theme.textMuted }
                    FeedChip { text: row.item.newValue; color: FeedColors.newChip; textColor: FeedColors.newChipText; maxWidth: (column.width - 100) / 2 }
                }
            }
            Rectangle {
                objectName: "notificationDot"
                visible: row.unread
                y: 6; width: 9; height: 9; radius: 4.5
                color: FeedColors.dotNotification
            }
        }
        FeedButton {
            objectName: "notificationButton"
            visible: row.item.actionKey.length > 0
            x: 52
            fixedHeight: 34
            radiusOverride: 9
            filled: row.unread
            boldLabel: true
            label: I18n.t(row.item.actionKey) + I18n.refresh
            onClicked: row.actionPressed()
        }
    }
}
