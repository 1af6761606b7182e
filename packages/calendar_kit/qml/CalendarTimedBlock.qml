import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.CalendarKit

// A timed entry in an hour grid: its pale colour with a bar of its strong colour, one line when
// low (below 40 on the desktop, 28 on the phone: the title, then its start outside the phone's
// week view), else the title, the times (from `rangeFrom`) and, outside the phone's week view,
// the guests from 64; a reply badge while it waits for the member's answer. A canceled entry's
// title is grey and struck through.
Rectangle {
    id: block
    property var entry: ({})
    property bool weekView: false
    property real compactBelow: 40
    property real rangeFrom: 40
    // The desktop grid tags an invitation waiting for an answer; the phone's stripes say it alone.
    property bool replyBadge: true
    signal tapped()
    readonly property bool compact: height < compactBelow
    readonly property color titleColor: entry.canceled ? Theme.textTertiary : Theme.textPrimary
    radius: 5
    clip: true
    color: entry.soft
    Accessible.role: Accessible.Button
    Accessible.name: entry.title || ""

    CalendarStripesPainter { anchors.fill: parent; visible: !!block.entry.needsReply; color: block.entry.soft || Theme.transparent }
    Rectangle { width: 3; height: parent.height; color: block.entry.color }
    Row {
        visible: block.compact
        anchors { left: parent.left; right: parent.right; leftMargin: 8; rightMargin: 4; verticalCenter: parent.verticalCenter }
        spacing: 6
        Text { objectName: "blockCompactTitle"; textFormat: Text.PlainText; text: block.entry.title || ""; font: CalendarLook.struck(TextStyles.bold(Theme.fontCaption), !!block.entry.canceled); color: block.titleColor; elide: Text.ElideRight; width: Math.min(implicitWidth, parent.width - (startText.visible ? startText.implicitWidth + 6 : 0)) }
        Text { id: startText; objectName: "blockCompactStart"; visible: !block.weekView; textFormat: Text.PlainText; text: block.entry.start || ""; font: TextStyles.regular(Theme.fontCaption); color: Theme.textSecondary }
    }
    Column {
        visible: !block.compact
        anchors { left: parent.left; right: parent.right; top: parent.top; leftMargin: 8; rightMargin: 4; topMargin: 4 }
        spacing: 2
        Text { objectName: "blockTitle"; textFormat: Text.PlainText; width: parent.width; text: block.entry.title || ""; font: CalendarLook.struck(TextStyles.bold(Theme.fontSmall), !!block.entry.canceled); color: block.titleColor; wrapMode: Text.Wrap; maximumLineCount: 3; elide: Text.ElideRight }
        Text { textFormat: Text.PlainText; visible: block.height >= block.rangeFrom; text: (block.entry.start || "") + " – " + (block.entry.end || ""); font: TextStyles.regular(Theme.fontCaption); color: Theme.textSecondary }
        Row {
            visible: !block.weekView && block.height >= 64 && block.entry.guestsCount > 0
            spacing: 4
            AppIcon { width: 12; height: 12; name: "people"; color: Theme.textSecondary }
            Text { textFormat: Text.PlainText; text: block.entry.guestsCount || ""; font: TextStyles.regular(Theme.fontCaption); color: Theme.textSecondary }
        }
    }
    Rectangle {
        visible: block.replyBadge && !block.compact && !!block.entry.needsReply
        anchors { right: parent.right; bottom: parent.bottom; margins: 4 }
        width: replyText.implicitWidth + 10; height: 18; radius: 5
        color: block.entry.color
        Text { id: replyText; anchors.centerIn: parent; text: I18n.t("calendar_reply") + I18n.refresh; font: TextStyles.bold(Theme.fontCaption); color: Theme.textOnAccent }
    }
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: block.tapped()
        ToolTip.visible: containsMouse
        ToolTip.delay: 600
        ToolTip.text: block.entry.title || ""
    }
}
