import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// One task row: the status mark, the bold title, the source tag with the subtitle, and the due
// line with the priority flag. `row` is a row map of the tasks models; a tap calls `onTap`.
Rectangle {
    id: rowItem
    objectName: "taskRow"
    property var row: ({})
    property var onTap: null
    property bool highlighted: false
    width: parent ? parent.width : 360
    height: content.height + 24
    color: area.pressed ? Theme.surfacePressed : (highlighted ? Theme.accentWash : Theme.surface)
    Accessible.role: Accessible.Button
    Accessible.name: row.title || ""
    Accessible.onPressAction: if (rowItem.onTap) rowItem.onTap()

    Canvas {
        id: mark
        objectName: "taskStatusMark"
        x: 16; y: 14; width: 20; height: 20
        property int status: rowItem.row.status || 0
        property color accent: rowItem.row.statusAccent || Theme.border
        onStatusChanged: requestPaint()
        onAccentChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const c = width / 2, r = c - 1.5
            ctx.lineWidth = 2
            ctx.strokeStyle = status === 0 ? Theme.borderStrong : accent
            ctx.beginPath(); ctx.arc(c, c, r, 0, 2 * Math.PI); ctx.stroke()
            if (status === 0) return
            ctx.fillStyle = accent
            ctx.beginPath(); ctx.moveTo(c, c)
            // In progress: the right half; in review: three quarters clockwise from the top.
            const end = status === 1 ? Math.PI / 2 : Math.PI
            ctx.arc(c, c, r - 2, -Math.PI / 2, end, false)
            ctx.closePath(); ctx.fill()
        }
    }

    Column {
        id: content
        anchors { left: mark.right; leftMargin: 12; right: parent.right; rightMargin: 16; top: parent.top; topMargin: 12 }
        spacing: 6
        Text {
            textFormat: Text.PlainText
            width: parent.width
            text: rowItem.row.title || ""
            font: TextStyles.bold(Theme.fontBody); color: Theme.textPrimary
            elide: Text.ElideRight
        }
        Row {
            spacing: 8
            width: parent.width
            Rectangle {
                objectName: "taskSourceTag"
                height: 20; radius: 6
                width: tagRow.width + 12
                color: rowItem.row.tagBackground || Theme.surfaceChip
                Row {
                    id: tagRow
                    anchors.centerIn: parent; spacing: 4
                    AppIcon { width: 12; height: 12; anchors.verticalCenter: parent.verticalCenter; name: rowItem.row.tagIcon || ""; color: rowItem.row.tagColor || Theme.textSecondary }
                    Text { textFormat: Text.PlainText; text: I18n.t(rowItem.row.tagKey || "") + I18n.refresh; font: TextStyles.bold(Theme.fontCaption); color: rowItem.row.tagColor || Theme.textSecondary }
                }
            }
            Text {
                textFormat: Text.PlainText
                width: parent.width - x
                anchors.verticalCenter: parent.verticalCenter
                text: rowItem.row.subtitle || ""
                font: TextStyles.regular(Theme.fontSmall); color: Theme.textSecondary
                elide: Text.ElideRight; maximumLineCount: 1
            }
        }
        Row {
            spacing: 6
            AppIcon {
                width: 14; height: 14; anchors.verticalCenter: parent.verticalCenter
                name: rowItem.row.urgent ? "infoCircle" : "calendar"
                color: rowItem.row.dueColor || Theme.textSecondary
            }
            Text {
                textFormat: Text.PlainText
                objectName: "taskDueText"
                anchors.verticalCenter: parent.verticalCenter
                text: rowItem.row.dueText || ""
                font: rowItem.row.urgent ? TextStyles.bold(Theme.fontSmall) : TextStyles.medium(Theme.fontSmall)
                color: rowItem.row.dueColor || Theme.textSecondary
            }
            Item { width: 6; height: 1 }
            AppIcon { objectName: "taskPriorityFlag"; width: 14; height: 14; anchors.verticalCenter: parent.verticalCenter; name: "flag"; color: rowItem.row.priorityColor || Theme.textSecondary }
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: I18n.t(rowItem.row.priorityKey || "") + I18n.refresh
                font: TextStyles.medium(Theme.fontSmall); color: Theme.textLabel
            }
        }
    }
    Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.dividerRow }
    MouseArea { id: area; anchors.fill: parent; onClicked: if (rowItem.onTap) rowItem.onTap() }
}
