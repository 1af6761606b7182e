import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// The header's actions in an agent chat: a voice call while the agent takes calls, and a new chat.
// On a phone they share one white capsule; on the desktop they are the page's button bar, with
// their tooltips.
Rectangle {
    id: actions
    objectName: "agentHeaderActions"
    property var agent: null
    property bool desktop: false
    property var newChatAction: null
    readonly property bool canCall: agent !== null && agent.canCall
    readonly property var kinds: canCall ? ["call", "new_chat"] : ["new_chat"]
    function run(kind) {
        if (kind === "call") actions.agent.call()
        else if (actions.newChatAction) actions.newChatAction()
    }
    width: desktop ? bar.width : capsule.implicitWidth + 12
    height: 40
    radius: 20
    color: Theme.surface
    border.color: desktop ? Theme.divider : Theme.border
    function iconOf(kind) { return kind === "call" ? "chatActionCall" : "editSmsIcon" }
    Row {
        id: capsule
        visible: !actions.desktop
        anchors.centerIn: parent
        spacing: 2
        Repeater {
            model: actions.desktop ? [] : actions.kinds
            Item {
                required property string modelData
                objectName: "agentAction_" + modelData
                width: 36; height: 36
                Accessible.role: Accessible.Button
                Accessible.name: I18n.t(modelData) + I18n.refresh
                Accessible.onPressAction: actions.run(modelData)
                AppIcon { anchors.centerIn: parent; width: 20; height: 20; name: actions.iconOf(parent.modelData); color: Theme.textSecondary }
                MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: actions.run(parent.modelData) }
            }
        }
    }
    Row {
        id: bar
        visible: actions.desktop
        Repeater {
            model: actions.desktop ? actions.kinds : []
            Row {
                id: entry
                required property string modelData
                required property int index
                Rectangle { visible: entry.index > 0; width: 1; height: 24; anchors.verticalCenter: parent.verticalCenter; color: Theme.divider }
                HeaderButton {
                    objectName: "agentAction_" + entry.modelData
                    icon: actions.iconOf(entry.modelData)
                    label: entry.modelData
                    action: () => actions.run(entry.modelData)
                }
            }
        }
    }
}
