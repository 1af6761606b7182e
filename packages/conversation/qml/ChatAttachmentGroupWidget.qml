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
            model: group.isMedia ? group.group.items : []
            Rectangle {
                objectName: "chat_info_media_" + modelData.id
                width: grid.cell; height: grid.cell; color: Theme.surfaceMuted; clip: true
                Accessible.role: Accessible.Button
                Accessible.name: modelData.title
                Accessible.onPressAction: group.controller.open(modelData.id)
                Image {
                    anchors.fill: parent
                    visible: status === Image.Ready
                    source: modelData.thumbnailUrl
                    fillMode: Image.PreserveAspectCrop; asynchronous: true
                    sourceSize.width: grid.cell * 2
                }
                Rectangle {
                    objectName: "durationPill"
                    visible: modelData.isVideo
                    anchors { right: parent.right; bottom: parent.bottom; rightMargin: 6; bottomMargin: 6 }
                    height: 20; radius: 10; width: pillText.implicitWidth + 12; color: Theme.imageShade
                    Text { id: pillText; textFormat: Text.PlainText; anchors.centerIn: parent; text: modelData.durationText; font: TextStyles.bold(11.5); color: Theme.textOnAccent }
                }
                MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: group.controller.open(modelData.id) }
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
                    model: group.isMedia ? [] : group.group.items
                    Item {
                        objectName: "sharedRow_" + modelData.id
                        width: rows.width; height: Math.max(60, content.height + 20)
                        Accessible.role: Accessible.Button
                        Accessible.name: modelData.title
                        Accessible.onPressAction: group.controller.open(modelData.id)
                        Rectangle { visible: index > 0; width: parent.width; height: 1; color: Theme.dividerRow }
                        Item {
                            id: content
                            x: 12; width: parent.width - 24; anchors.verticalCenter: parent.verticalCenter
                            height: group.tab === 3 ? voiceColumn.height : 40
                            // Leading mark: the file's badge or the link glyph.
                            Rectangle {
                                id: leading
                                visible: group.tab !== 3
                                width: 40; height: 40; radius: 10
                                color: group.tab === 1 ? Theme[modelData.badge.colour] : group.tab === 2 ? Theme.avatarBlue : Theme.transparent
                                Text {
                                    textFormat: Text.PlainText
                                    objectName: "fileBadge"
                                    visible: group.tab === 1
                                    anchors.centerIn: parent; text: modelData.badge.text
                                    font: TextStyles.black(10.5); color: Theme.textOnAccent
                                }
                                AppIcon { visible: group.tab === 2; anchors.centerIn: parent; width: 18; height: 18; name: "link"; color: Theme.textOnAccent }
                            }
                            Column {
                                visible: group.tab !== 3
                                x: 52; width: parent.width - x; anchors.verticalCenter: parent.verticalCenter
                                spacing: 2
                                Text { textFormat: Text.PlainText; width: parent.width; text: modelData.title; elide: Text.ElideRight; font: TextStyles.bold(12); color: Theme.textPrimary }
                                Text {
                                    textFormat: Text.PlainText
                                    visible: modelData.subtitle.length > 0
                                    width: parent.width; text: modelData.subtitle; elide: Text.ElideRight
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
                                        text: modelData.title; elide: Text.ElideRight; font: TextStyles.bold(15); color: Theme.textPrimary
                                    }
                                    Text { id: voiceTime; textFormat: Text.PlainText; visible: modelData.subtitle.length > 0; text: modelData.subtitle; font: TextStyles.regular(13); color: Theme.textSecondary }
                                }
                                VoicePlayerRow {
                                    player: group.tab === 3 ? group.controller.voicePlayer : null
                                    voiceId: modelData.id
                                    source: modelData.url || ""
                                    waveform: modelData.waveform
                                    waveformWidth: Math.max(60, Math.min(220, voiceColumn.width - 100))
                                }
                            }
                        }
                        // Under the row's content, so a voice row's own play button and bars take their presses.
                        MouseArea { z: -1; anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: group.controller.open(modelData.id) }
                    }
                }
            }
        }
    }
}
