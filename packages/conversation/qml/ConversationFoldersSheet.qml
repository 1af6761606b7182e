import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
import Tarvo.Conversation
// The order of the conversation list's folders. Only the grip drags a folder; it is dropped where
// it is let go. Save (only once the order differs from the opening one) closes the sheet and hands
// the ids on; any other way of closing forgets the new order.
BaseViewBottomSheet {
    id: sheet
    objectName: "conversationFoldersSheet"
    property var folders: []
    property var onSaved: null          // an action called with the ids in their new order
    property var order: folders.slice()
    readonly property bool dirty: FolderOrderRules.isDirty(order, folders)
    titleKey: "folders_title"
    showBack: true
    backIcon: "sheetBack"
    showCancelButton: false
    function move(from, to) { order = FolderOrderRules.moved(order, from, to) }
    function save() {
        if (!dirty) return
        const saved = onSaved
        const ids = FolderOrderRules.ids(order)
        Router.pop()
        if (saved) saved.call(ids)
    }
    body: Component {
        Column {
            id: content
            spacing: 14
            Text {
                width: parent.width; wrapMode: Text.Wrap
                text: I18n.t("folders_description") + I18n.refresh
                font: TextStyles.regular(Theme.fontBody); color: Theme.textSecondary
            }
            Column {
                id: rows
                width: parent.width
                spacing: 10
                readonly property real rowHeight: 60
                Repeater {
                    model: sheet.order
                    delegate: Item {
                        id: slot
                        required property var modelData
                        required property int index
                        objectName: "folder_" + modelData.id
                        width: rows.width; height: rows.rowHeight
                        Rectangle {
                            id: card
                            readonly property bool dragging: grip.drag.active
                            width: slot.width; height: slot.height; radius: Theme.radiusM
                            color: Theme.surface
                            border.color: dragging ? Theme.accent : Theme.border
                            z: dragging ? 10 : 0
                            scale: dragging ? 1.02 : 1
                            Drag.active: dragging
                            Row {
                                x: 8; anchors.verticalCenter: parent.verticalCenter
                                spacing: 10
                                AppIcon {
                                    objectName: "folderGrip"
                                    width: 20; height: 20; anchors.verticalCenter: parent.verticalCenter
                                    name: "dragGrip"; color: card.dragging ? Theme.accent : Theme.textSecondary
                                    MouseArea {
                                        id: grip
                                        anchors.fill: parent; anchors.margins: -8
                                        cursorShape: Qt.OpenHandCursor
                                        drag.target: card
                                        drag.axis: Drag.YAxis
                                        onReleased: {
                                            const step = rows.rowHeight + rows.spacing
                                            const to = Math.round((slot.index * step + card.y) / step)
                                            card.y = 0
                                            sheet.move(slot.index, to)
                                        }
                                    }
                                }
                                Column {
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: slot.width - 60
                                    Text { textFormat: Text.PlainText; text: I18n.t(slot.modelData.labelKey) + I18n.refresh; font: TextStyles.bold(Theme.fontBody); color: Theme.textPrimary }
                                    Text {
                                        textFormat: Text.PlainText
                                        width: parent.width; elide: Text.ElideRight
                                        text: I18n.t(slot.modelData.descriptionKey) + I18n.refresh
                                        font: TextStyles.regular(Theme.fontCaption); color: Theme.textSecondary
                                    }
                                }
                            }
                        }
                    }
                }
            }
            Rectangle {
                objectName: "foldersSave"
                readonly property bool live: sheet.dirty
                width: parent.width; height: 48; radius: Theme.radiusM
                color: live ? Theme.accent : Theme.neutral
                Behavior on color { ColorAnimation { duration: 160 } }
                Accessible.role: Accessible.Button
                Accessible.name: I18n.t("save") + I18n.refresh
                Accessible.onPressAction: sheet.save()
                Text {
                    anchors.centerIn: parent
                    text: I18n.t("save") + I18n.refresh
                    font: TextStyles.bold(Theme.fontBody)
                    color: parent.live ? Theme.textOnAccent : Theme.textSecondary
                }
                MouseArea { anchors.fill: parent; enabled: parent.live; onClicked: sheet.save() }
            }
        }
    }
}
