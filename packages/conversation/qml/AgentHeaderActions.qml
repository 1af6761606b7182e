import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// The header's actions in an agent chat: a voice call while the agent takes calls, and a new chat.
// On a phone they share one white capsule; on the desktop they are two round buttons.
Rectangle {
    id: actions
    objectName: "agentHeaderActions"
    property var agent: null
    property bool desktop: false
    property var newChatAction: null
    readonly property bool canCall: agent !== null && agent.canCall
    width: row.implicitWidth + (desktop ? 0 : 12)
    height: 40
    radius: desktop ? 0 : 20
    color: desktop ? Theme.transparent : Theme.surface
    border.color: desktop ? Theme.transparent : Theme.border
    Row {
        id: row
        anchors.centerIn: parent
        spacing: actions.desktop ? 8 : 2
        Repeater {
            model: actions.canCall ? ["call", "new_chat"] : ["new_chat"]
            Rectangle {
                required property string modelData
                objectName: "agentAction_" + modelData
                width: 36; height: 36; radius: 18
                color: actions.desktop ? Theme.surface : Theme.transparent
                border.color: actions.desktop ? Theme.divider : Theme.transparent
                Accessible.role: Accessible.Button
                Accessible.name: I18n.t(modelData) + I18n.refresh
                AppIcon {
                    anchors.centerIn: parent; width: 20; height: 20
                    name: parent.modelData === "call" ? "chatActionCall" : "editSmsIcon"
                    color: Theme.textSecondary
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: parent.modelData === "call" ? actions.agent.call() : (actions.newChatAction ? actions.newChatAction() : null)
                }
            }
        }
    }
}
