import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
// Which kind of conversation to start: a direct chat, a group, a channel and, when the agent
// directory is connected, a chat with an AI agent. A tap closes the sheet, then hands the kind on.
BaseViewBottomSheet {
    id: sheet
    objectName: "createConversationSheet"
    property var onPicked: null     // an action called with the kind's name
    property var types: ["chat", "groupChat", "channel"]
    titleKey: "new_conversation"
    readonly property var labels: ({ chat: "chat", groupChat: "group_chat", channel: "channel", agentChat: "ai_agent_chat" })
    readonly property var icons: ({ chat: "navConversations", groupChat: "tileCrm", channel: "channelMegaphone", agentChat: "robot" })
    body: Component {
        Column {
            spacing: 4
            Repeater {
                model: sheet.types
                Rectangle {
                    objectName: "createType_" + modelData
                    width: parent.width; height: 52; radius: Theme.radiusM
                    color: area.containsMouse ? Theme.surfaceAlt : Theme.transparent
                    Accessible.role: Accessible.Button
                    Accessible.name: I18n.t(sheet.labels[modelData]) + I18n.refresh
                    Accessible.onPressAction: area.pick()
                    Rectangle {
                        x: 8; anchors.verticalCenter: parent.verticalCenter
                        width: 36; height: 36; radius: 18; color: Theme.accentSoft
                        AppIcon { anchors.centerIn: parent; width: 18; height: 18; name: sheet.icons[modelData]; color: Theme.accent }
                    }
                    Text {
                        textFormat: Text.PlainText
                        x: 56; anchors.verticalCenter: parent.verticalCenter
                        text: I18n.t(sheet.labels[modelData]) + I18n.refresh
                        font: TextStyles.medium(Theme.fontBodyLarge); color: Theme.textPrimary
                    }
                    MouseArea {
                        id: area
                        anchors.fill: parent; hoverEnabled: true; cursorShape: Qt.PointingHandCursor
                        function pick() {
                            const picked = sheet.onPicked
                            const type = modelData
                            Router.pop()
                            if (picked) picked.call(type)
                        }
                        onClicked: pick()
                    }
                }
            }
        }
    }
}
