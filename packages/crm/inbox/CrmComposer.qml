import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.Crm
// The conversation's composer: mode buttons, attach, the input (pale yellow for a note) and send.
// The inbox only reads: send empties the input, and nothing is sent or added to the list.
Rectangle {
    id: composer
    property var modes: []
    property int selected: 0
    readonly property var mode: modes.length > 0 ? modes[selected] : ({})
    height: column.height + ScreenUtil.r(16)
    color: Theme.surface
    Rectangle { width: parent.width; height: 1; color: CrmColors.border }
    Column {
        id: column
        x: ScreenUtil.r(12); y: ScreenUtil.r(8); width: parent.width - 2 * ScreenUtil.r(12)
        spacing: ScreenUtil.r(8)
        Flickable {
            width: parent.width; height: ScreenUtil.r(30)
            contentWidth: modeRow.width; flickableDirection: Flickable.HorizontalFlick; clip: true
            Row {
                id: modeRow
                spacing: ScreenUtil.r(6)
                Repeater {
                    model: composer.modes
                    Rectangle {
                        required property var modelData
                        required property int index
                        readonly property bool on: index === composer.selected
                        height: ScreenUtil.r(28); width: modeText.width + ScreenUtil.r(20); radius: height / 2
                        color: on ? CrmColors.chipFill : Theme.transparent
                        Text { id: modeText; textFormat: Text.PlainText; anchors.centerIn: parent; text: modelData.label; font: MiniAppText.tiny(parent.on ? 700 : 500); color: parent.on ? CrmColors.accentDark : MiniAppText.grey }
                        objectName: "crmComposerMode" + index
                        CrmTapArea { name: modelData.label; onTapped: composer.selected = index }
                    }
                }
            }
        }
        Row {
            spacing: ScreenUtil.r(8)
            Item {
                width: ScreenUtil.r(36); height: width
                AppIcon { anchors.centerIn: parent; width: ScreenUtil.r(18); height: width; name: "paperclip"; color: MiniAppText.grey }
            }
            TextField {
                id: input
                objectName: "crmComposerInput"
                width: column.width - ScreenUtil.r(36) * 2 - ScreenUtil.r(16); height: ScreenUtil.r(36)
                placeholderText: composer.mode.hint || ""
                Accessible.name: composer.mode.hint || "Message"
                font: MiniAppText.small()
                background: Rectangle { radius: ScreenUtil.r(10); color: composer.mode.isNote ? MiniAppTints.amber.background : Theme.surface; border.width: 1; border.color: CrmColors.border }
            }
            Rectangle {
                objectName: "crmComposerSend"
                width: ScreenUtil.r(36); height: width; radius: width / 2; color: CrmColors.accent
                AppIcon { anchors.centerIn: parent; width: ScreenUtil.r(16); height: width; name: "arrowUp"; color: Theme.textOnAccent }
                CrmTapArea { name: "Send"; onTapped: input.clear() }
            }
        }
    }
}
