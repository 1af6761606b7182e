import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
import Tarvo.Conversation
// Which kind of conversation to start: a direct chat, a group, a channel and, when the agent
// directory is connected, a chat with an AI agent. A tap closes the sheet, then hands the kind on.
BaseViewBottomSheet {
    id: sheet
    objectName: "createConversationSheet"
    property var onPicked: null     // an action called with the kind's name
    property var types: ["chat", "groupChat", "channel"]
    titleKey: "create_conversation_title"
    closeIcon: "closeThin"
    readonly property var labels: ({ chat: "chat", groupChat: "group_chat", channel: "channel", agentChat: "ai_agent_chat" })
    readonly property var descriptions: ({ chat: "create_chat_description", groupChat: "create_group_chat_description",
                                           channel: "create_channel_description", agentChat: "create_agent_chat_description" })
    readonly property var icons: ({ chat: "navConversations", groupChat: "tileCrm", agentChat: "robot" })
    function circleOf(type) { return type === "chat" ? Theme.hueSky : type === "groupChat" ? Theme.hueIndigo : Theme.accent }
    body: Component {
        Column {
            spacing: 2
            Repeater {
                model: sheet.types
                Rectangle {
                    objectName: "createType_" + modelData
                    width: parent.width; height: 56; radius: Theme.radiusM
                    color: area.pressed || area.containsMouse ? Theme.surfaceAlt : Theme.transparent
                    Accessible.role: Accessible.Button
                    Accessible.name: I18n.t(sheet.labels[modelData]) + I18n.refresh
                    Accessible.description: I18n.t(sheet.descriptions[modelData]) + I18n.refresh
                    Accessible.onPressAction: area.pick()
                    Rectangle {
                        visible: modelData !== "channel"
                        x: 8; anchors.verticalCenter: parent.verticalCenter
                        width: 40; height: 40; radius: 20; color: sheet.circleOf(modelData)
                        AppIcon { anchors.centerIn: parent; width: 20; height: 20; name: sheet.icons[modelData] || ""; color: Theme.textOnAccent }
                    }
                    // A channel is drawn as a channel's own picture is.
                    ConversationAvatar {
                        visible: modelData === "channel"
                        x: 8; anchors.verticalCenter: parent.verticalCenter
                        size: 40
                        row: ({ kind: "channel", title: I18n.t("channel") })
                    }
                    Column {
                        x: 60; width: parent.width - x - 12
                        anchors.verticalCenter: parent.verticalCenter
                        Text {
                            textFormat: Text.PlainText
                            width: parent.width; elide: Text.ElideRight
                            text: I18n.t(sheet.labels[modelData]) + I18n.refresh
                            font: TextStyles.medium(Theme.fontBodyLarge); color: Theme.textPrimary
                        }
                        Text {
                            textFormat: Text.PlainText
                            objectName: "createTypeDescription"
                            width: parent.width; elide: Text.ElideRight; maximumLineCount: 1
                            text: I18n.t(sheet.descriptions[modelData]) + I18n.refresh
                            font: TextStyles.regular(Theme.fontCaption); color: Theme.textSecondary
                        }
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
