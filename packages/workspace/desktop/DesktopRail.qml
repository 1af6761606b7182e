import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Account
import Tarvo.Workspace

// The desktop shell's navigation rail: a tile per section the member can reach, the voice agent,
// the help button and the account button.
Rectangle {
    id: rail
    objectName: "desktopRail"
    required property DesktopShellController controller
    width: ScreenUtil.w(72)
    color: Theme.surface

    Rectangle { anchors { right: parent.right; top: parent.top; bottom: parent.bottom } width: 1; color: Theme.dividerBanner }

    Column {
        id: tiles
        anchors { top: parent.top; topMargin: Theme.spacingL; horizontalCenter: parent.horizontalCenter }
        spacing: Theme.spacingSm

        DesktopRailTile { objectName: "railOffice"; controller: rail.controller; section: DesktopShellController.Office; icon: "navOffice"; labelKey: "office" }
        DesktopRailTile {
            objectName: "railChat"; controller: rail.controller; section: DesktopShellController.Chat
            visible: rail.controller.chatAvailable
            icon: "navConversations"; labelKey: "chat"; badge: rail.controller.chatBadge
        }
        DesktopRailTile {
            objectName: "railTasks"; controller: rail.controller; section: DesktopShellController.Tasks
            icon: "navTasks"; labelKey: "tasks"
        }
        DesktopRailTile { objectName: "railCalendar"; controller: rail.controller; section: DesktopShellController.Calendar; icon: "calendar"; labelKey: "calendar" }
        DesktopRailTile {
            objectName: "railActivity"; controller: rail.controller; section: DesktopShellController.Activity
            icon: "notification"; labelKey: "activity"; badge: rail.controller.activityBadge
        }
        DesktopRailTile { objectName: "railMail"; controller: rail.controller; section: DesktopShellController.Mail; icon: "mailIcon"; labelKey: "mail" }
        // The launcher with the today panel: the only way to it from the shell.
        DesktopRailTile { objectName: "railApps"; controller: rail.controller; section: DesktopShellController.Apps; icon: "category"; labelKey: "apps" }
        Rectangle {
            visible: rail.controller.crmAvailable
            anchors.horizontalCenter: parent.horizontalCenter
            width: 24; height: 1; color: Theme.dividerBanner
        }
        DesktopRailTile {
            objectName: "railCrm"; controller: rail.controller; section: DesktopShellController.Crm
            visible: rail.controller.crmAvailable
            icon: "tileCrm"; labelKey: "crm"
        }
    }

    Column {
        anchors { bottom: parent.bottom; bottomMargin: Theme.spacingL; horizontalCenter: parent.horizontalCenter }
        spacing: Theme.spacingM

        // The voice agent mini-app, opened like a launcher tile (gate, opening mark, one at a time).
        Rectangle {
            objectName: "railVoiceAgent"
            visible: rail.controller.voiceAgentAvailable
            readonly property bool opening: { voiceLauncher.openingRevision; return voiceLauncher.isVoiceAgentOpening() }
            anchors.horizontalCenter: parent.horizontalCenter
            width: 36; height: 36; radius: Theme.radiusS
            color: voiceArea.containsMouse ? Theme.surfaceChip : Theme.transparent
            AppLauncher { id: voiceLauncher }
            AppIcon { anchors.centerIn: parent; width: 20; height: 20; name: "sound"; color: Theme.textTag; visible: !parent.opening }
            LoadingIndicatorWidget { objectName: "railVoiceAgentOpening"; anchors.centerIn: parent; radius: 8; visible: parent.opening }
            ToolTip.visible: voiceArea.containsMouse; ToolTip.delay: 300
            ToolTip.text: I18n.t("eleven_agent_title") + I18n.refresh
            MouseArea { id: voiceArea; anchors.fill: parent; hoverEnabled: true; cursorShape: Qt.PointingHandCursor; onClicked: voiceLauncher.openVoiceAgent() }
        }

        Rectangle {
            objectName: "railHelp"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 36; height: 36; radius: Theme.radiusS
            Accessible.role: Accessible.Button
            Accessible.name: I18n.t("help_key") + I18n.refresh
            Accessible.onPressAction: rail.controller.openHelp()
            color: helpArea.containsMouse ? Theme.surfaceChip : Theme.transparent
            AppIcon { anchors.centerIn: parent; width: 20; height: 20; name: "questionIcon"; color: Theme.textTag }
            ToolTip.visible: helpArea.containsMouse; ToolTip.delay: 300
            ToolTip.text: I18n.t("help_key") + I18n.refresh
            MouseArea { id: helpArea; anchors.fill: parent; hoverEnabled: true; cursorShape: Qt.PointingHandCursor; onClicked: rail.controller.openHelp() }
        }

        Item {
            objectName: "railAccount"
            anchors.horizontalCenter: parent.horizontalCenter
            Accessible.role: Accessible.Button
            Accessible.name: I18n.t("account_settings") + I18n.refresh
            Accessible.onPressAction: rail.controller.openAccountSettings()
            width: 40; height: 40
            UserAvatarWidget {
                id: avatar
                objectName: "railAvatar"
                anchors.centerIn: parent
                size: 34; fontSize: Theme.fontSmall
                name: CurrentUser.fullName
                initials: rail.controller.accountInitials
                photoUrl: CurrentUser.photoUrl
                initialsColor: Theme.avatarViolet
            }
            // Presence: red while the member is in a live call on any device, else green.
            Rectangle {
                objectName: "railPresence"
                x: avatar.x + avatar.width - width + 1; y: avatar.y + avatar.height - height + 1
                width: 11; height: 11; radius: 5.5
                color: rail.controller.inLiveCall ? Theme.danger : Theme.presenceOnline
                border.width: 2; border.color: Theme.surface
            }
            ToolTip.visible: accountArea.containsMouse; ToolTip.delay: 300
            ToolTip.text: rail.controller.accountTooltip
            MouseArea { id: accountArea; anchors.fill: parent; hoverEnabled: true; cursorShape: Qt.PointingHandCursor; onClicked: rail.controller.openAccountSettings() }
        }
    }
}
