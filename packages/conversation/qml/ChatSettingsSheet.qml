import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
import Tarvo.Conversation
// What the member can do to one conversation, by its kind: members, renaming a group, inviting,
// muting, archiving and leaving (after a red confirmation). Each row acts through the sheet's own
// chat settings controller, which closes the sheet once the service agreed.
BaseViewBottomSheet {
    id: sheet
    objectName: "chatSettingsSheet"
    property string conversationId
    property bool muted: false
    property string kind
    property var conversation: ({})
    property var onChangeName: null
    property var onLeft: null
    readonly property ChatSettingsController controller: state.controller
    titleKey: "chat_settings"
    showCancelButton: true

    ChatSettingsState {
        id: state
        conversationId: sheet.conversationId
        muted: sheet.muted
        kind: sheet.kind
        conversation: sheet.conversation
        changeNameAction: sheet.onChangeName
        leftAction: sheet.onLeft
        routeName: sheet.routeName
    }
    body: Component {
        Column {
            spacing: 4
            Repeater {
                model: sheet.controller.options
                Rectangle {
                    objectName: "settingsOption_" + modelData.option
                    width: parent.width; height: 56; radius: Theme.radiusM
                    color: area.containsMouse ? Theme.surfaceAlt : Theme.transparent
                    Accessible.role: Accessible.Button
                    Accessible.name: I18n.t(modelData.labelKey) + I18n.refresh
                    Accessible.onPressAction: sheet.controller.onSelected(modelData.option)
                    Rectangle {
                        x: 8; anchors.verticalCenter: parent.verticalCenter
                        width: 40; height: 40; radius: 20
                        color: modelData.danger ? Theme.danger
                             : ["members", "inviteMembers"].indexOf(modelData.option) >= 0 ? Theme.hueSky
                             : modelData.option === "changeGroupName" ? Theme.hueIndigo
                             : modelData.option === "mute" ? Theme.hueAmber : Theme.iconMuted
                        AppIcon { anchors.centerIn: parent; width: 20; height: 20; name: modelData.icon; color: Theme.textOnAccent }
                    }
                    Text {
                        textFormat: Text.PlainText
                        x: 60; anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - x - 16; elide: Text.ElideRight
                        text: I18n.t(modelData.labelKey) + I18n.refresh
                        font: TextStyles.bold(16)
                        color: modelData.danger ? Theme.danger : Theme.textPrimary
                    }
                    MouseArea {
                        id: area
                        anchors.fill: parent; hoverEnabled: true; cursorShape: Qt.PointingHandCursor
                        onClicked: sheet.controller.onSelected(modelData.option)
                    }
                }
            }
        }
    }
}
