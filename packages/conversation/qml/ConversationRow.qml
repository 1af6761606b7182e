import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.ChatKit
// One conversation of a list: the selection circle in selection mode, the picture with the presence
// dot, the title with the peer's status emoji and the time, the preview with the join button while
// a call can be joined there, the unread badge and the muted mark. Dragged sideways (mouse or
// touch) it uncovers "more" and "archive".
Item {
    id: rowItem
    objectName: "conversationRow"
    property var row: ({})
    property bool selectMode: false
    property bool desktop: false
    property bool highlighted: false
    property bool swipeEnabled: false
    property bool open: false
    property real badgeScale: 1
    readonly property bool unread: (row.unreadCount || 0) !== 0
    readonly property real actionWidth: 80
    signal tapped()
    // Asks the list to open (or close) this row's actions; the list keeps one open at a time.
    signal openRequested(bool open)
    signal archiveRequested()
    signal moreRequested()
    width: ListView.view ? ListView.view.width : 360
    height: desktop ? 64 : ScreenUtil.h(72)
    clip: true
    Accessible.role: Accessible.ListItem
    Accessible.name: (row.title || "") + (unread ? ", " + row.unreadCount : "")
    Accessible.description: ((row.previewSender || "").length > 0 ? row.previewSender + ": " : "") + (row.preview || "")
    Accessible.onPressAction: tapped()

    function close() { openRequested(false); snap() }
    function snap() { content.x = open ? -2 * actionWidth : 0 }
    onOpenChanged: snap()

    // The actions uncovered at the end side.
    Row {
        objectName: "swipeActions"
        visible: rowItem.swipeEnabled && content.x < 0
        anchors.right: parent.right
        height: parent.height
        Rectangle {
            objectName: "swipeMore"
            width: rowItem.actionWidth; height: parent.height; color: Theme.iconMuted
            Column {
                anchors.centerIn: parent; spacing: 4
                AppIcon { anchors.horizontalCenter: parent.horizontalCenter; width: 20; height: 20; name: "dotsIcon"; color: Theme.textOnAccent }
                Text { text: I18n.t("more") + I18n.refresh; font: TextStyles.medium(Theme.fontCaption); color: Theme.textOnAccent }
            }
            MouseArea { anchors.fill: parent; onClicked: { rowItem.close(); rowItem.moreRequested() } }
        }
        Rectangle {
            objectName: "swipeArchive"
            width: rowItem.actionWidth; height: parent.height; color: Theme.accent
            Column {
                anchors.centerIn: parent; spacing: 4
                // An archive box: the lid over the box with its handle.
                LineIcon {
                    objectName: "swipeArchiveIcon"
                    anchors.horizontalCenter: parent.horizontalCenter; width: 20; height: 20
                    color: Theme.textOnAccent
                    strokes: "M3 4h18v4H3z M5 8v11a1 1 0 0 0 1 1h12a1 1 0 0 0 1-1V8 M10 12h4"
                }
                Text { text: I18n.t("archive") + I18n.refresh; font: TextStyles.medium(Theme.fontCaption); color: Theme.textOnAccent }
            }
            MouseArea { anchors.fill: parent; onClicked: { rowItem.close(); rowItem.archiveRequested() } }
        }
    }

    Rectangle {
        id: content
        width: parent.width; height: parent.height
        Behavior on x { enabled: !press.drag.active; NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }
        radius: rowItem.desktop ? Theme.radiusM : 0
        color: rowItem.highlighted ? Theme.accentWash : (press.containsMouse ? Theme.surfaceAlt : Theme.surface)
        Behavior on color { ColorAnimation { duration: 200 } }

        Rectangle {
            visible: !rowItem.desktop
            anchors.bottom: parent.bottom; x: 76; width: parent.width - x; height: 1; color: Theme.dividerRow
        }

        AppIcon {
            id: selectCircle
            objectName: "selectCircle"
            visible: rowItem.selectMode
            x: 12; anchors.verticalCenter: parent.verticalCenter
            width: 22; height: 22
            name: rowItem.row.isSelected ? "circleChecked" : "circleUnchecked"
        }

        ConversationAvatar {
            id: avatar
            x: rowItem.selectMode ? selectCircle.x + selectCircle.width + 10 : 16
            anchors.verticalCenter: parent.verticalCenter
            size: rowItem.desktop ? 40 : 48
            row: rowItem.row
        }

        Column {
            x: avatar.x + avatar.width + 12
            width: parent.width - x - 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            Item {
                width: parent.width; height: titleText.implicitHeight
                Text {
                    id: titleText
                    textFormat: Text.PlainText
                    objectName: "rowTitle"
                    width: Math.min(implicitWidth, parent.width - timeText.width - emoji.width - 8)
                    text: rowItem.row.title || ""
                    elide: Text.ElideRight
                    font: rowItem.unread ? TextStyles.bold(Theme.fontBodyLarge) : TextStyles.medium(Theme.fontBodyLarge)
                    color: Theme.textPrimary
                }
                Text {
                    id: emoji
                    textFormat: Text.PlainText
                    objectName: "statusEmoji"
                    x: titleText.width + 4
                    visible: (rowItem.row.statusEmoji || "").length > 0
                    width: visible ? implicitWidth : 0
                    text: rowItem.row.statusEmoji || ""
                    font: TextStyles.regular(Theme.fontBody)
                    HoverHandler { id: emojiHover }
                    ToolTip.visible: emojiHover.hovered
                    ToolTip.text: rowItem.row.statusLabel || ""
                }
                Text {
                    id: timeText
                    textFormat: Text.PlainText
                    objectName: "rowTime"
                    anchors.right: parent.right
                    text: rowItem.row.time || ""
                    font: TextStyles.regular(Theme.fontSmall)
                    color: rowItem.unread ? Theme.accentDeep : Theme.textMuted
                }
            }
            Item {
                width: parent.width; height: Math.max(previewText.implicitHeight, badge.height)
                Row {
                    id: previewLine
                    width: parent.width - (join.visible ? join.width + 8 : 0) - (badge.visible ? badge.width + 8 : 0) - (muted.visible ? muted.width + 6 : 0)
                    anchors.verticalCenter: parent.verticalCenter
                    clip: true
                    Text {
                        id: senderText
                        textFormat: Text.PlainText
                        objectName: "rowPreviewSender"
                        visible: text.length > 0
                        text: (rowItem.row.previewSender || "").length > 0 ? rowItem.row.previewSender + ": " : ""
                        font: TextStyles.bold(Theme.fontBody)
                        color: rowItem.unread ? Theme.textPrimary : Theme.textMuted
                    }
                    Text {
                        id: previewText
                        objectName: "rowPreview"
                        width: previewLine.width - (senderText.visible ? senderText.width : 0)
                        text: rowItem.row.preview || ""
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font: TextStyles.regular(Theme.fontBody)
                        color: rowItem.unread ? Theme.textPrimary : Theme.textMuted
                    }
                }
                // While a call can be joined in this conversation; not while rows are being picked.
                LiveCallJoinButton {
                    id: join
                    objectName: "rowJoinCall"
                    visible: shown && !rowItem.selectMode
                    anchors.right: badge.visible ? badge.left : (muted.visible ? muted.left : parent.right)
                    anchors.rightMargin: badge.visible || muted.visible ? 8 : 0
                    anchors.verticalCenter: parent.verticalCenter
                    conversationId: rowItem.row.id || ""
                    title: rowItem.row.title || ""
                }
                Rectangle {
                    id: badge
                    objectName: "unreadBadge"
                    visible: rowItem.unread
                    anchors.right: muted.visible ? muted.left : parent.right
                    anchors.rightMargin: muted.visible ? 6 : 0
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.max(20, badgeText.implicitWidth + 12); height: 20; radius: 10
                    color: rowItem.row.isMuted ? Theme.surfaceMuted : Theme.accent
                    scale: rowItem.badgeScale
                    Text {
                        id: badgeText
                        textFormat: Text.PlainText
                        anchors.centerIn: parent
                        text: String(rowItem.row.unreadCount || 0)
                        font: TextStyles.bold(Theme.fontCaption)
                        color: rowItem.row.isMuted ? Theme.textSecondary : Theme.textOnAccent
                    }
                }
                AppIcon {
                    id: muted
                    objectName: "mutedMark"
                    visible: rowItem.row.isMuted === true
                    anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter
                    width: 16; height: 16; name: "chatMuted"; color: Theme.iconMuted
                    Accessible.role: Accessible.Graphic
                    Accessible.name: I18n.t("conversation_muted") + I18n.refresh
                }
            }
        }

        MouseArea {
            id: press
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            drag.target: rowItem.swipeEnabled ? content : null
            drag.axis: Drag.XAxis
            drag.minimumX: -2 * rowItem.actionWidth
            drag.maximumX: 0
            onReleased: {
                if (!rowItem.swipeEnabled) return
                const wantOpen = content.x < -rowItem.actionWidth / 2
                if (wantOpen !== rowItem.open) rowItem.openRequested(wantOpen)
                rowItem.snap()
            }
            onClicked: {
                if (rowItem.open) { rowItem.close(); return }
                if (content.x < -4) { rowItem.snap(); return }
                rowItem.tapped()
            }
        }
    }
}
