import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// One month of shared items: the month in capitals (an empty line for undated items), then a
// 3-column grid of thumbnails for media (a video shows its length) or a card of rows for files
// (with a badge by extension), links and voice messages. A tap opens the item through the chat
// info controller.
Column {
    id: group
    objectName: "chatAttachmentGroup"
    property int tab: 0
    property var group: ({ label: "", items: [] })
    property var controller: null
    readonly property bool isMedia: tab === 0
    spacing: 8

    Text {
        textFormat: Text.PlainText
        objectName: "groupLabel"
        x: 16; width: parent.width - 32
        text: group.group.label.toUpperCase()
        font.family: TextStyles.medium(11).family; font.weight: Font.Medium; font.pixelSize: 11; font.letterSpacing: 1.5
        color: Theme.textSecondary
    }

    // ---- Media: the grid ----
    Grid {
        id: grid
        objectName: "mediaGrid"
        visible: group.isMedia
        columns: 3; spacing: 2
        readonly property real cell: Math.floor((group.width - 4) / 3)
        Repeater {
            // By item: a page of older items that arrives keeps the tiles shown.
            model: VariantRowsModel { key: "id"; rows: group.isMedia ? group.group.items : [] }
            Rectangle {
                id: tile
                required property var row
                objectName: "chat_info_media_" + row.id
                width: grid.cell; height: grid.cell; color: Theme.surfaceMuted; clip: true
                Accessible.role: Accessible.Button
                Accessible.name: tile.row.title
                Accessible.onPressAction: group.controller.open(tile.row.id)
                Image {
                    anchors.fill: parent
                    visible: status === Image.Ready
                    source: tile.row.thumbnailUrl
                    fillMode: Image.PreserveAspectCrop; asynchronous: true
                    sourceSize.width: grid.cell * 2
                }
                Rectangle {
                    objectName: "durationPill"
                    visible: tile.row.isVideo
                    anchors { right: parent.right; bottom: parent.bottom; rightMargin: 6; bottomMargin: 6 }
                    height: 20; radius: 10; width: pillText.implicitWidth + 12; color: Theme.imageShade
                    Text { id: pillText; textFormat: Text.PlainText; anchors.centerIn: parent; text: tile.row.durationText; font: TextStyles.bold(11.5); color: Theme.textOnAccent }
                }
                MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: group.controller.open(tile.row.id) }
            }
        }
    }

    // ---- Files, links and voice: the card ----
    Item {
        visible: !group.isMedia
        x: 16; width: group.width - 32; height: visible ? card.height : 0
        Rectangle {
            id: card
            width: parent.width; height: rows.height
            radius: 12; color: Theme.surface; border.color: Theme.borderSoft; clip: true
            Column {
                id: rows
                width: parent.width
                Repeater {
                    model: VariantRowsModel { key: "id"; rows: group.isMedia ? [] : group.group.items }
                    Item {
                        id: shared
                        required property var row
                        required property int index
                        objectName: "sharedRow_" + row.id
                        width: rows.width; height: Math.max(60, content.height + 20)
                        Accessible.role: Accessible.Button
                        Accessible.name: shared.row.title
                        Accessible.onPressAction: group.controller.open(shared.row.id)
                        Rectangle { visible: shared.index > 0; width: parent.width; height: 1; color: Theme.dividerRow }
                        Item {
                            id: content
                            x: 12; width: parent.width - 24; anchors.verticalCenter: parent.verticalCenter
                            height: group.tab === 3 ? voiceColumn.height : 40
                            // Leading mark: the file's badge or the link glyph.
                            Rectangle {
                                id: leading
                                visible: group.tab !== 3
                                width: 40; height: 40; radius: 10
                                color: group.tab === 1 ? Theme[shared.row.badge.colour] : group.tab === 2 ? Theme.avatarBlue : Theme.transparent
                                Text {
                                    textFormat: Text.PlainText
                                    objectName: "fileBadge"
                                    visible: group.tab === 1
                                    anchors.centerIn: parent; text: shared.row.badge.text
                                    font: TextStyles.black(10.5); color: Theme.textOnAccent
                                }
                                AppIcon { visible: group.tab === 2; anchors.centerIn: parent; width: 18; height: 18; name: "link"; color: Theme.textOnAccent }
                            }
                            Column {
                                visible: group.tab !== 3
                                x: 52; width: parent.width - x; anchors.verticalCenter: parent.verticalCenter
                                spacing: 2
                                Text { textFormat: Text.PlainText; width: parent.width; text: shared.row.title; elide: Text.ElideRight; font: TextStyles.bold(12); color: Theme.textPrimary }
                                Text {
                                    textFormat: Text.PlainText
                                    visible: shared.row.subtitle.length > 0
                                    width: parent.width; text: shared.row.subtitle; elide: Text.ElideRight
                                    font: TextStyles.regular(10.4); color: group.tab === 2 ? Theme.accent : Theme.textSecondary
                                }
                            }
                            // A voice message: the sender and the time, then the play line.
                            Column {
                                id: voiceColumn
                                visible: group.tab === 3
                                width: parent.width; spacing: 6
                                Row {
                                    width: parent.width; spacing: 8
                                    Text {
                                        textFormat: Text.PlainText
                                        width: parent.width - (voiceTime.visible ? voiceTime.implicitWidth + 8 : 0)
                                        text: shared.row.title; elide: Text.ElideRight; font: TextStyles.bold(15); color: Theme.textPrimary
                                    }
                                    Text { id: voiceTime; textFormat: Text.PlainText; visible: shared.row.subtitle.length > 0; text: shared.row.subtitle; font: TextStyles.regular(13); color: Theme.textSecondary }
                                }
                                VoicePlayerRow {
                                    player: group.tab === 3 ? group.controller.voicePlayer : null
                                    voiceId: shared.row.id
                                    source: shared.row.url || ""
                                    waveform: shared.row.waveform
                                    waveformWidth: Math.max(60, Math.min(220, voiceColumn.width - 100))
                                }
                            }
                        }
                        // Under the row's content, so a voice row's own play button and bars take their presses.
                        MouseArea { z: -1; anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: group.controller.open(shared.row.id) }
                    }
                }
            }
        }
    }
}
