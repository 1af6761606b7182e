import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Account
import Tarvo.Workspace

// A task-like row: the leading tile (the item's number, or a robot tile), the title on up to two
// lines, the detail after an info icon, then the pill, the tags and the agent label in one flow,
// and a chevron.
HomeRow {
    id: itemRow
    required property var item
    property int number: 0           // 0: the robot tile instead of a number
    property DesktopHomeController controller
    Item {
        width: parent.width
        height: Math.max(tile.height, texts.height)
        Rectangle {
            id: tile
            objectName: itemRow.number > 0 ? "numberTile" : "iconTile"
            width: 26; height: 26; radius: Theme.radiusS - 1
            color: itemRow.number > 0 ? Theme.surfaceChip : Theme.accentTint
            Text { textFormat: Text.PlainText; visible: itemRow.number > 0; anchors.centerIn: parent; text: itemRow.number; font: HomeFonts.mono(Theme.fontCaption, Font.DemiBold); color: Theme.textSecondary }
            AppIcon { visible: itemRow.number === 0; anchors.centerIn: parent; width: 16; height: 16; name: "robot"; color: Theme.accent }
        }
        Column {
            id: texts
            anchors { left: tile.right; leftMargin: Theme.spacingM; right: chevron.left; rightMargin: Theme.spacingS }
            spacing: 6
            Text {
                textFormat: Text.PlainText
                objectName: "itemTitle"
                width: parent.width
                text: I18n.t(itemRow.item.titleKey) + I18n.refresh
                font: TextStyles.medium(Theme.fontBody)
                color: Theme.textPrimary
                wrapMode: Text.Wrap; maximumLineCount: 2; elide: Text.ElideRight
            }
            Row {
                visible: itemRow.item.detailKey.length > 0
                width: parent.width
                spacing: 6
                AppIcon { id: infoIcon; y: 2; width: 13; height: 13; name: "infoCircle"; color: Theme.iconMuted }
                Text {
                    textFormat: Text.PlainText
                    width: parent.width - infoIcon.width - 6
                    text: itemRow.item.detailKey.length > 0 ? I18n.t(itemRow.item.detailKey) + I18n.refresh : ""
                    font: TextStyles.regular(Theme.fontSmall)
                    color: Theme.textSubtle
                    wrapMode: Text.Wrap
                }
            }
            Flow {
                width: parent.width
                spacing: 6
                HomePill {
                    visible: itemRow.item.hasPill
                    text: itemRow.item.hasPill ? I18n.t(itemRow.item.pillKey) + I18n.refresh : ""
                    tone: itemRow.item.pillTone
                }
                Repeater {
                    model: itemRow.item.tags
                    delegate: HomeTag {
                        required property string modelData
                        objectName: "tag_" + modelData
                        text: modelData
                        icon: itemRow.controller ? itemRow.controller.tagIcon(modelData) : ""
                    }
                }
                Row {
                    visible: itemRow.item.agentKey.length > 0
                    height: 22
                    spacing: 4
                    AppIcon { anchors.verticalCenter: parent.verticalCenter; width: 13; height: 13; name: "sparkle"; color: Theme.accent }
                    Text {
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        text: itemRow.item.agentKey.length > 0 ? I18n.t(itemRow.item.agentKey) + I18n.refresh : ""
                        font: TextStyles.medium(Theme.fontCaption)
                        color: Theme.accent
                    }
                }
            }
        }
        AppIcon { id: chevron; anchors { right: parent.right; verticalCenter: parent.verticalCenter } width: 16; height: 16; name: "chevronRightThin" }
    }
}
