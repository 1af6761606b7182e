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
    // The phone's grid sets its own type and insets, smaller in its week view than in its day view.
    property bool phone: false
    // The desktop grid tags an invitation waiting for an answer; the phone's stripes say it alone.
    property bool replyBadge: true
    signal tapped()
    readonly property bool compact: height < compactBelow
    readonly property color titleColor: entry.canceled ? Theme.textOnPaleMuted : Theme.textOnPale
    readonly property bool phoneWeek: phone && weekView
    readonly property real titleSize: !phone ? (compact ? Theme.fontCaption : Theme.fontSmall)
                                     : compact ? (weekView ? 9 : 11) : (weekView ? 10 : 13)
    readonly property real timeSize: !phone ? Theme.fontCaption : compact ? 10 : 11
    readonly property real titleLineHeight: !phone ? 1 : compact ? 1.1 : 1.2
    readonly property real leftInset: phoneWeek ? 3 : 8
    readonly property real rightInset: !phone ? 4 : weekView ? (compact ? 3 : 2) : 8
    readonly property real topInset: phoneWeek ? 2 : 4
    radius: 5
    clip: true
    color: entry.soft
    Accessible.role: Accessible.Button
    Accessible.name: entry.title || ""

    CalendarStripesPainter { anchors.fill: parent; visible: !!block.entry.needsReply; color: block.entry.soft || Theme.transparent }
    Rectangle { width: 3; height: parent.height; color: block.entry.color }
    Row {
        visible: block.compact
        anchors { left: parent.left; right: parent.right; leftMargin: block.leftInset; rightMargin: block.rightInset; verticalCenter: parent.verticalCenter }
        // On the phone two spaces part the title from the start.
        spacing: block.phone ? 0 : 6
        Text { objectName: "blockCompactTitle"; textFormat: Text.PlainText; text: block.entry.title || ""; font: CalendarLook.struck(TextStyles.bold(block.titleSize), !!block.entry.canceled); lineHeight: block.titleLineHeight; color: block.titleColor; elide: Text.ElideRight; width: Math.min(implicitWidth, parent.width - (startText.visible ? startText.implicitWidth + parent.spacing : 0)) }
        Text { id: startText; objectName: "blockCompactStart"; visible: !block.weekView; textFormat: Text.PlainText; text: (block.phone ? "  " : "") + (block.entry.start || ""); font: TextStyles.regular(block.timeSize); color: Theme.textOnPaleSecondary }
    }
    Column {
        visible: !block.compact
        anchors { left: parent.left; right: parent.right; top: parent.top; leftMargin: block.leftInset; rightMargin: block.rightInset; topMargin: block.topInset }
        spacing: 2
        // The desktop cuts a long title after three lines; the phone lets the block's edge cut it.
        Text { objectName: "blockTitle"; textFormat: Text.PlainText; width: parent.width; text: block.entry.title || ""; font: CalendarLook.struck(TextStyles.bold(block.titleSize), !!block.entry.canceled); lineHeight: block.titleLineHeight; color: block.titleColor; wrapMode: Text.Wrap; maximumLineCount: block.phone ? 1000 : 3; elide: block.phone ? Text.ElideNone : Text.ElideRight }
        Text { objectName: "blockRange"; textFormat: Text.PlainText; visible: block.height >= block.rangeFrom; text: (block.entry.start || "") + " – " + (block.entry.end || ""); font: TextStyles.regular(block.timeSize); color: Theme.textOnPaleSecondary; maximumLineCount: 1 }
        Row {
            visible: !block.weekView && block.height >= 64 && block.entry.guestsCount > 0
            spacing: 4
            AppIcon { width: 12; height: 12; name: "people"; color: Theme.textOnPaleSecondary }
            Text { textFormat: Text.PlainText; text: block.entry.guestsCount || ""; font: TextStyles.regular(block.timeSize); color: Theme.textOnPaleSecondary }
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
