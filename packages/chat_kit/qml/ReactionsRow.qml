import QtQuick
import Tarvo.UiKit
// A message's reactions: one pill per emoji with its count when more than one member reacted; the
// member's own are tinted. A new emoji grows in, a rising count (or one that became the member's
// own) bumps; nothing moves when the row is first shown.
Item {
    id: strip
    objectName: "reactionsRow"
    property var reactions: []
    property bool alignEnd: false
    property var tapAction: null
    property var previous: null   // emojis of the last parameters, none before the first change
    property var current: []
    // The message the chips belong to: a row handed another message starts afresh, unanimated.
    property string rowKey
    implicitWidth: flow.implicitWidth
    implicitHeight: reactions.length === 0 ? 0 : flow.implicitHeight
    height: implicitHeight
    // The row's extent eases to make room for a chip that comes or goes, both ways.
    Behavior on implicitWidth { enabled: strip.previous !== null; NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }
    Behavior on implicitHeight { enabled: strip.previous !== null; NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }
    property string keyOfCurrent
    // The message's reactions have been shown: its owner may hand the key and the reactions one
    // after the other, and what comes with the key is its first display, not a change.
    property bool shown: false
    function markShown() { shown = true }
    onReactionsChanged: {
        strip.previous = strip.shown && strip.keyOfCurrent.length > 0 && strip.keyOfCurrent === strip.rowKey ? strip.current : null
        strip.current = (reactions || []).map(r => r.emoji)
    }
    onRowKeyChanged: {
        strip.keyOfCurrent = rowKey
        strip.previous = null
        strip.current = (reactions || []).map(r => r.emoji)
        strip.shown = false
        Qt.callLater(strip.markShown)
    }
    Component.onCompleted: { current = (reactions || []).map(r => r.emoji); Qt.callLater(strip.markShown) }
    Flow {
        id: flow
        width: strip.width
        spacing: 4
        layoutDirection: strip.alignEnd ? Qt.RightToLeft : Qt.LeftToRight
        Repeater {
            // By emoji: a chip stays while its emoji does, so a count that changes bumps it in place.
            // The message's reactions come as gadgets, which the model cannot read a key from: each
            // is handed on as a plain row.
            model: VariantRowsModel { key: "emoji"; rows: (strip.reactions || []).map(r => ({ emoji: r.emoji, count: r.count, me: r.me })) }
            delegate: Rectangle {
                id: chip
                required property var row
                property int lastCount: chip.row.count
                property bool lastMe: chip.row.me
                objectName: "reaction_" + chip.row.emoji
                height: 24
                width: chipRow.implicitWidth + 14
                radius: height / 2
                color: chip.row.me ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.12) : Theme.surface
                border.color: chip.row.me ? Theme.accent : Theme.border
                border.width: 1
                Behavior on color { ColorAnimation { duration: 200 } }
                Behavior on border.color { ColorAnimation { duration: 200 } }
                Row {
                    id: chipRow
                    anchors.centerIn: parent
                    spacing: 3
                    EmojiText { objectName: "reactionEmoji"; text: chip.row.emoji; pixelSize: 14 }
                    Text {
                        textFormat: Text.PlainText
                        visible: chip.row.count > 1
                        text: chip.row.count
                        font.pixelSize: 12
                        color: chip.row.me ? Theme.accent : Theme.textSecondary
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
                SequentialAnimation {
                    id: growIn
                    NumberAnimation { target: chip; property: "scale"; from: 0; to: 1.25; duration: 248; easing.type: Easing.OutCubic }
                    NumberAnimation { target: chip; property: "scale"; to: 1.0; duration: 202; easing.type: Easing.InOutCubic }
                }
                SequentialAnimation {
                    id: bump
                    NumberAnimation { target: chip; property: "scale"; from: 1.0; to: 1.3; duration: 180; easing.type: Easing.OutCubic }
                    NumberAnimation { target: chip; property: "scale"; to: 1.0; duration: 270; easing.type: Easing.OutElastic }
                }
                Component.onCompleted: if (strip.previous !== null && strip.previous.indexOf(chip.row.emoji) < 0) growIn.restart()
                onRowChanged: {
                    // A row handed another message starts afresh: its chips do not bump.
                    if (strip.previous !== null && (chip.row.count > lastCount || (chip.row.me && !lastMe))) { growIn.stop(); bump.restart() }
                    lastCount = chip.row.count
                    lastMe = chip.row.me
                }
                TapHandler { enabled: strip.tapAction !== null; onTapped: strip.tapAction(chip.row) }
            }
        }
    }
}
