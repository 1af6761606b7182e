import QtQuick
import Tarvo.UiKit
import Tarvo.Notifications

// One entry of the activity list: the avatar with the kind's badge, the title and time, the
// subtitle, the source tag with the repeat count, and the unread dot. A tap selects it.
Rectangle {
    id: row
    required property var entry
    readonly property bool unread: entry.unread
    readonly property bool selected: entry.selected
    signal tapped()
    width: parent ? parent.width : 420
    height: 84
    color: selected ? FeedColors.rowSelected : (unread ? FeedColors.rowUnread : Theme.surface)
    Behavior on color { ColorAnimation { duration: ReducedMotion.reduced ? 0 : 200 } }
    Accessible.role: Accessible.ListItem
    Accessible.name: entry.title
    Accessible.selectable: true
    Accessible.selected: selected
    Accessible.onPressAction: row.tapped()

    Rectangle { objectName: "activityRowBar"; width: 3; height: parent.height; color: row.selected ? Theme.accent : Theme.transparent }
    MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: row.tapped() }

    ActivityAvatar {
        x: 16; y: 14
        entry: row.entry; size: 40; withBadge: true; ringColor: row.color
    }
    Column {
        x: 68; y: 12
        width: row.width - 68 - (row.unread ? 33 : 16)
        spacing: 4
        Item {
            width: parent.width; height: title.implicitHeight
            Text {
                id: title
                textFormat: Text.PlainText
                objectName: "activityRowTitle"
                width: parent.width - time.width - 8
                text: row.entry.title; elide: Text.ElideRight; maximumLineCount: 1
                font: row.unread ? TextStyles.bold(14) : TextStyles.medium(14)
                color: row.entry.kind <= 1 ? FeedColors.missed : Theme.textPrimary
            }
            Text {
                id: time
                textFormat: Text.PlainText
                anchors { right: parent.right; baseline: title.baseline }
                text: row.entry.time
                font: row.unread ? TextStyles.bold(12) : TextStyles.medium(12)
                color: row.unread ? Theme.accentDeep : Theme.textMuted
            }
        }
        Text {
            textFormat: Text.PlainText
            width: parent.width
            text: row.entry.subtitle; elide: Text.ElideRight; maximumLineCount: 1
            font: TextStyles.regular(13); color: Theme.textMuted
        }
        Row {
            spacing: 8
            ActivityTag { source: row.entry.source; label: row.entry.sourceLabel }
            Text {
                textFormat: Text.PlainText
                visible: row.entry.count > 1
                anchors.verticalCenter: parent.verticalCenter
                text: "×" + row.entry.count
                font: TextStyles.bold(11); color: FeedColors.missed
            }
        }
    }
    Rectangle {
        objectName: "activityRowDot"
        visible: row.unread
        anchors.right: parent.right; anchors.rightMargin: 16
        y: 22; width: 9; height: 9; radius: 4.5
        color: FeedColors.dotActivity
    }
}
