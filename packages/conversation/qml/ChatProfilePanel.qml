import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Conversation
// The desktop side panel beside an open conversation: about the chat (settings and close), the
// avatar, name (edited in place for a group), presence line and topic, the quick actions, contact
// details, and tabs of shared items and members. Its own chat info controller ("profile:" + id);
// the shared tabs are drawn by a shared-items view with a controller of its own.
Rectangle {
    id: panel
    objectName: "chatProfilePanel"
    property string conversationId
    property var closeAction: null
    property string presenceText
    property color presenceColor: Theme.transparent
    // The panel's own tab; the controller's only follows it to members.
    property int selectedTab: 0
    readonly property ChatInfoController controller: state.controller
    width: 360
    color: Theme.surface
    Accessible.role: Accessible.Pane
    Accessible.name: I18n.t("about_chat") + I18n.refresh

    ChatInfoState { id: state; conversationId: panel.conversationId; tagPrefix: "profile:" }
    Connections {
        target: panel.controller
        function onPanelCloseRequested() { if (panel.closeAction) panel.closeAction() }
    }
    function selectTab(tab) {
        selectedTab = tab
        if (tab === 4) controller.selectTab(tab)
    }
    Keys.onEscapePressed: controller.cancelEditingName()

    Rectangle { width: 1; height: parent.height; color: Theme.divider }

    // ---- Header ----
    Item {
        id: header
        x: 1; width: parent.width - 1; height: 64
        Text {
            x: 20; anchors.verticalCenter: parent.verticalCenter
            width: parent.width - x - 100; elide: Text.ElideRight
            text: I18n.t("about_chat") + I18n.refresh; font: TextStyles.bold(16); color: Theme.textPrimary
        }
        Row {
            anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
            spacing: 4
            Item {
                objectName: "profileSettings"
                readonly property bool enabledNow: panel.controller.kind.length > 0
                width: 36; height: 36; opacity: enabledNow ? 1 : 0.4
                Accessible.role: Accessible.Button
                Accessible.name: I18n.t("chat_settings") + I18n.refresh
                Accessible.onPressAction: if (enabledNow) panel.controller.openSettings(true)
                AppIcon { anchors.centerIn: parent; width: 20; height: 20; name: "dotsIcon"; color: Theme.iconMuted }
                MouseArea { anchors.fill: parent; enabled: parent.enabledNow; cursorShape: Qt.PointingHandCursor; onClicked: panel.controller.openSettings(true) }
            }
            Item {
                objectName: "profileClose"
                width: 36; height: 36
                Accessible.role: Accessible.Button
                Accessible.name: I18n.t("close") + I18n.refresh
                Accessible.onPressAction: if (panel.closeAction) panel.closeAction()
                AppIcon { anchors.centerIn: parent; width: 18; height: 18; name: "closeThin"; color: Theme.iconMuted }
                MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: if (panel.closeAction) panel.closeAction() }
            }
        }
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.divider }
    }

    // ---- Profile ----
    Column {
        id: profile
        objectName: "profileBlock"
        x: 1; anchors.top: header.bottom
        width: parent.width - 1; topPadding: 20; bottomPadding: 16; spacing: 0
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 96; height: 96
            ConversationAvatar {
                visible: panel.controller.isMeeting
                size: 96
                row: ({ kind: "group", isMeeting: true, title: panel.controller.title })
            }
            UserAvatarWidget {
                visible: !panel.controller.isMeeting
                size: 96; fontSize: 30
                name: panel.controller.title; photoUrl: panel.controller.photoUrl
            }
        }
        Item { width: 1; height: 14 }
        Item {
            width: parent.width; height: 32
            Row {
                visible: !panel.controller.isEditingName
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 6
                TextEdit {
                    textFormat: TextEdit.PlainText
                    objectName: "profileTitle"
                    readOnly: true; selectByMouse: true
                    width: Math.min(implicitWidth, panel.width - 80)
                    text: panel.controller.title; font: TextStyles.bold(20); color: Theme.textPrimary
                }
                Item {
                    objectName: "profileEditName"
                    visible: panel.controller.canRename
                    width: 24; height: 24; anchors.verticalCenter: parent.verticalCenter
                    Accessible.role: Accessible.Button
                    Accessible.name: I18n.t("change_group_name") + I18n.refresh
                    Accessible.onPressAction: panel.controller.startEditingName()
                    AppIcon { anchors.centerIn: parent; width: 16; height: 16; name: "penIcon"; color: Theme.iconMuted }
                    MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: panel.controller.startEditingName() }
                }
            }
            ChatNameField {
                visible: panel.controller.isEditingName
                anchors.horizontalCenter: parent.horizontalCenter
                width: parent.width - 48
                controller: panel.controller
            }
        }
        Text {
            textFormat: Text.PlainText
            objectName: "profilePresence"
            visible: panel.presenceText.length > 0
            width: parent.width; horizontalAlignment: Text.AlignHCenter; topPadding: 4
            text: panel.presenceText; font: TextStyles.regular(13)
            color: panel.presenceColor.a > 0 ? panel.presenceColor : Theme.textSecondary
        }
        TextEdit {
            textFormat: TextEdit.PlainText
            objectName: "profileTopic"
            visible: panel.controller.topic.length > 0
            readOnly: true; selectByMouse: true
            x: 20; width: parent.width - 40; topPadding: 6
            horizontalAlignment: TextEdit.AlignHCenter; wrapMode: TextEdit.Wrap
            text: panel.controller.topic; font: TextStyles.regular(14); color: Theme.textPrimary
        }
        Item { width: 1; height: 18 }
        Row {
            id: actions
            objectName: "profileActions"
            x: 20; width: parent.width - 40; spacing: 7
            readonly property var entries: {
                const c = panel.controller
                const list = []
                if (c.showsCalls) {
                    list.push({ key: "call", icon: "call", enabled: c.canCall, run: () => c.startCall(false) })
                    list.push({ key: "video", icon: "videoCamera", enabled: c.canCall, run: () => c.startCall(true) })
                }
                list.push({ key: c.isMuted ? "unmute" : "mute", icon: c.isMuted ? "bellOff" : "bellRing", enabled: c.loaded, run: () => c.toggleMute() })
                if (c.kind === "group" || c.kind === "channel")
                    list.push({ key: "add_member", icon: "profileAdd", enabled: true, run: () => c.addMember() })
                return list
            }
            Repeater {
                model: actions.entries
                ChatInfoTile {
                    width: (actions.width - actions.spacing * (actions.entries.length - 1)) / actions.entries.length
                    height: 53
                    entry: modelData
                }
            }
        }
        Item { width: 1; height: contact.visible ? 18 : 0 }
        ChatContactDetailsWidget {
            id: contact
            x: 20; width: parent.width - 40
            email: panel.controller.contactEmail
            phone: panel.controller.contactPhone
            controller: panel.controller
        }
    }

    // ---- Tabs and content ----
    Rectangle { id: tabsTop; x: 1; anchors.top: profile.bottom; width: parent.width - 1; height: 1; color: Theme.divider }
    ChatInfoTabStrip {
        id: tabs
        x: 1; anchors.top: tabsTop.bottom
        width: parent.width - 1
        equalWidth: true
        tabs: panel.controller.tabs
        selected: panel.selectedTab
        onPicked: (tab) => panel.selectTab(tab)
    }
    Rectangle { id: tabsBottom; x: 1; anchors.top: tabs.bottom; width: parent.width - 1; height: 1; color: Theme.divider }
    Item {
        x: 1; width: parent.width - 1
        anchors { top: tabsBottom.bottom; bottom: parent.bottom }
        clip: true
        Loader {
            anchors.fill: parent
            sourceComponent: panel.selectedTab === 4 ? panelMembers : panelShared
        }
    }
    Component {
        id: panelShared
        ChatSharedItemsView { conversationId: panel.conversationId; tab: panel.selectedTab }
    }
    Component {
        id: panelMembers
        Flickable {
            contentHeight: membersColumn.height + 32
            clip: true
            Column {
                id: membersColumn
                y: 16; x: 16; width: parent.width - 32; spacing: 12
                ChatMembersListWidget {
                    width: parent.width
                    members: panel.controller.members
                    addAction: panel.controller.canAddMember ? () => panel.controller.addMember() : null
                }
                LoadingIndicatorWidget {
                    visible: panel.controller.members.length === 0 && panel.controller.isLoadingMembers
                    anchors.horizontalCenter: parent.horizontalCenter
                }
            }
        }
    }
}
