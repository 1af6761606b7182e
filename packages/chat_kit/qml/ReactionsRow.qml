import QtQuick
import Tarvo.UiKit
// A message's reactions: one pill per emoji with its count when more than one member reacted; the
// member's own are tinted. A new emoji grows in, a rising count (or one that became the member's
// own) bumps; nothing moves when the row is first shown.
Item {
    id: row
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
    Behavior on implicitHeight { enabled: row.previous !== null; NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }
    property string keyOfCurrent
    onReactionsChanged: {
        row.previous = row.keyOfCurrent.length > 0 && row.keyOfCurrent === row.rowKey ? row.current : null
        row.current = (reactions || []).map(r => r.emoji)
    }
    onRowKeyChanged: { row.keyOfCurrent = rowKey; row.previous = null; row.current = (reactions || []).map(r => r.emoji) }
    Component.onCompleted: current = (reactions || []).map(r => r.emoji)
    Flow {
        id: flow
        width: row.width
        spacing: 4
        layoutDirection: row.alignEnd ? Qt.RightToLeft : Qt.LeftToRight
        Repeater {
            model: row.reactions
            delegate: Rectangle {
                id: chip
                required property var modelData
                property int lastCount: modelData.count
                property bool lastMe: modelData.me
                objectName: "reaction_" + modelData.emoji
                height: 24
                width: chipRow.implicitWidth + 14
                radius: height / 2
                color: modelData.me ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.12) : Theme.surface
                border.color: modelData.me ? Theme.accent : Theme.border
                border.width: 1
                Behavior on color { ColorAnimation { duration: 200 } }
                Row {
                    id: chipRow
                    anchors.centerIn: parent
                    spacing: 3
                    EmojiText { objectName: "reactionEmoji"; text: chip.modelData.emoji; pixelSize: 14 }
                    Text {
                        textFormat: Text.PlainText
                        visible: chip.modelData.count > 1
                        text: chip.modelData.count
                        font.pixelSize: 12
                        color: chip.modelData.me ? Theme.accent : Theme.textSecondary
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
                Component.onCompleted: if (row.previous !== null && row.previous.indexOf(modelData.emoji) < 0) growIn.restart()
                onModelDataChanged: {
                    if (modelData.count > lastCount || (modelData.me && !lastMe)) { growIn.stop(); bump.restart() }
                    lastCount = modelData.count
                    lastMe = modelData.me
                }
                TapHandler { enabled: row.tapAction !== null; onTapped: row.tapAction(chip.modelData) }
            }
        }
    }
}
