import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
import Tarvo.Conversation
// One conversation's info as a full page: who or what it is, its contact details and status, the
// quick actions (call, video, mute, search), the tabs of shared items and members, and the chat
// settings sheet behind the more button. Everything comes from its own chat info controller.
Rectangle {
    id: page
    objectName: "chatInfoPage"
    property string routeName
    property string conversationId
    readonly property ChatInfoController controller: state.controller
    color: Theme.backgroundBody
    Accessible.role: Accessible.Pane
    Accessible.name: I18n.t("about_chat") + I18n.refresh

    ChatInfoState { id: state; conversationId: page.conversationId; routeName: page.routeName }

    // ---- Navigation bar ----
    SimpleNavBar {
        id: nav
        width: parent.width
        titleKey: "about_chat"
        backgroundColorNavBar: Theme.surface
        showBottomLine: true
        rightWidget: Component {
            Item {
                objectName: "chatInfoMore"
                width: 44; height: 44
                readonly property bool enabledNow: page.controller.kind.length > 0
                // Until the kind is known the settings have nothing to offer, and while the page
                // fades in its stack swallows every press: the button is disabled until a press
                // would open them, and assistive tools (which hear no disabled state of a plain
                // item) are shown it only from then on.
                enabled: enabledNow && !(page.StackView.view && page.StackView.view.busy)
                opacity: enabledNow ? 1 : 0.4
                Accessible.ignored: !enabled
                Accessible.role: Accessible.Button
                Accessible.name: I18n.t("chat_settings") + I18n.refresh
                Accessible.onPressAction: if (enabled) page.controller.openSettings(false)
                AppNavBarCircleButton { anchors.centerIn: parent; icon: "dotsIcon"; onPressedAction: () => { if (parent.enabled) page.controller.openSettings(false) } }
            }
        }
    }

    Flickable {
        id: list
        objectName: "chatInfoList"
        anchors { top: nav.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
        contentHeight: body.height + 24
        boundsBehavior: Flickable.DragAndOvershootBounds
        clip: true
        // Near the end of what is shown, the next page of the tab.
        onContentYChanged: if (contentHeight - (contentY + height) < 400) page.controller.loadMore()

        Column {
            id: body
            width: list.width
            spacing: 0

            // ---- Search bar or header ----
            Item {
                objectName: "chatInfoSearch"
                visible: page.controller.isSearching
                width: parent.width; height: visible ? 64 : 0
                Rectangle {
                    x: 16; anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 32 - cancelSearch.width - 12; height: 40; radius: 20
                    color: Theme.surface; border.color: Theme.borderSoft
                    AppIcon { x: 12; anchors.verticalCenter: parent.verticalCenter; width: 18; height: 18; name: "searchIcon"; color: Theme.iconMuted }
                    TextInput {
                        id: searchField
                        objectName: "chatInfoSearchField"
                        x: 38; width: parent.width - 50; anchors.verticalCenter: parent.verticalCenter
                        font: TextStyles.regular(15); color: Theme.textPrimary; clip: true
                        onVisibleChanged: if (visible) forceActiveFocus()
                        onTextChanged: page.controller.onQueryChanged(text)
                        Text {
                            textFormat: Text.PlainText
                            visible: searchField.text.length === 0
                            text: I18n.ta("search_in", [(I18n.t(page.selectedLabelKey) + I18n.refresh).toLowerCase()])
                            font: searchField.font; color: Theme.textHint
                        }
                    }
                }
                Text {
                    id: cancelSearch
                    objectName: "chatInfoSearchCancel"
                    anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
                    text: I18n.t("cancel") + I18n.refresh; font: TextStyles.medium(15); color: Theme.accent
                    MouseArea { anchors.fill: parent; onClicked: { searchField.text = ""; page.controller.cancelSearch(); Keyboard.hide(page) } }
                }
            }
            Column {
                id: header
                objectName: "chatInfoHeader"
                visible: !page.controller.isSearching
                width: parent.width; topPadding: 20; bottomPadding: 16; spacing: 12

                Item {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 88; height: 88
                    ConversationAvatar {
                        visible: page.controller.isMeeting
                        size: 88
                        row: ({ kind: "group", isMeeting: true, title: page.controller.title })
                    }
                    UserAvatarWidget {
                        visible: !page.controller.isMeeting
                        size: 88; fontSize: 30
                        name: page.controller.title; photoUrl: page.controller.photoUrl
                    }
                }
                // The name, or its field while renaming.
                Item {
                    width: parent.width; height: 32
                    Row {
                        id: titleRow
                        objectName: "chatInfoTitleRow"
                        visible: !page.controller.isEditingName
                        anchors.horizontalCenter: parent.horizontalCenter
                        spacing: 6
                        Text {
                            textFormat: Text.PlainText
                            objectName: "chatInfoTitle"
                            width: Math.min(implicitWidth, page.width - 80); elide: Text.ElideRight
                            text: page.controller.title; font: TextStyles.bold(20); color: Theme.textPrimary
                        }
                        AppIcon { visible: page.controller.canRename; anchors.verticalCenter: parent.verticalCenter; width: 16; height: 16; name: "penIcon"; color: Theme.iconMuted }
                    }
                    MouseArea {
                        anchors.fill: titleRow
                        visible: titleRow.visible && page.controller.canRename
                        onClicked: page.controller.startEditingName()
                    }
                    ChatNameField {
                        visible: page.controller.isEditingName
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: Math.min(parent.width - 48, 420)
                        controller: page.controller
                    }
                }
                Rectangle {
                    objectName: "chatInfoStatus"
                    visible: page.controller.contactStatus.length > 0
                    anchors.horizontalCenter: parent.horizontalCenter
                    height: 26; radius: 13; width: statusText.implicitWidth + 20; color: Theme.surfaceChip
                    Text { id: statusText; textFormat: Text.PlainText; anchors.centerIn: parent; text: page.controller.contactStatus; font: TextStyles.regular(13); color: Theme.textPrimary }
                }
                LiveCallJoinButton {
                    anchors.horizontalCenter: parent.horizontalCenter
                    conversationId: page.conversationId
                    title: page.controller.title
                }
                Row {
                    id: tiles
                    objectName: "chatInfoTiles"
                    x: 16; width: parent.width - 32; spacing: 8
                    readonly property var entries: {
                        const c = page.controller
                        const list = []
                        if (c.showsCalls) {
                            list.push({ key: "call", icon: "call", enabled: c.canCall, run: () => c.startCall(false) })
                            list.push({ key: "video", icon: "videoCamera", enabled: c.canCall, run: () => c.startCall(true) })
                        }
                        list.push({ key: c.isMuted ? "unmute" : "mute", icon: c.isMuted ? "chatMuted" : "chatActionMute", enabled: c.loaded, run: () => c.toggleMute() })
                        list.push({ key: "search", icon: "searchIcon", enabled: true, run: () => c.startSearch() })
                        return list
                    }
                    Repeater {
                        model: tiles.entries
                        ChatInfoTile {
                            width: (tiles.width - tiles.spacing * (tiles.entries.length - 1)) / tiles.entries.length
                            height: 64
                            entry: modelData
                        }
                    }
                }
                ChatContactDetailsWidget {
                    x: 16; width: parent.width - 32
                    email: page.controller.contactEmail
                    phone: page.controller.contactPhone
                    controller: page.controller
                }
            }

            ChatInfoTabStrip {
                id: tabStrip
                width: parent.width
                tabs: page.controller.tabs
                selected: page.controller.selectedTab
                onPicked: (tab) => page.controller.selectTab(tab)
            }
            Rectangle { width: parent.width; height: 1; color: Theme.divider }
            Item { width: 1; height: 16 }

            // ---- The selected tab ----
            Loader {
                width: parent.width
                sourceComponent: page.controller.selectedTab === 4 ? membersContent : sharedContent
            }
        }
    }

    // The tab strip stays at the top while the list scrolls past it.
    Rectangle {
        objectName: "pinnedTabs"
        visible: list.contentY > tabStrip.y
        anchors { top: nav.bottom; left: parent.left; right: parent.right }
        height: 45; color: Theme.backgroundBody
        ChatInfoTabStrip {
            width: parent.width
            namePrefix: "pinnedTab_"
            tabs: page.controller.tabs
            selected: page.controller.selectedTab
            onPicked: (tab) => page.controller.selectTab(tab)
        }
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.divider }
    }

    readonly property string selectedLabelKey: ["media", "files", "links", "voice", "members_key"][controller.selectedTab] || "media"

    Component {
        id: sharedContent
        Column {
            width: parent ? parent.width : 0
            spacing: 18
            LoadingIndicatorWidget {
                visible: page.controller.groups.length === 0 && page.controller.isLoadingSelectedTab
                anchors.horizontalCenter: parent.horizontalCenter
            }
            Repeater {
                // By month: a page that arrives keeps the groups shown.
                model: VariantRowsModel { key: "label"; rows: page.controller.groups }
                ChatAttachmentGroupWidget {
                    required property var row
                    width: parent.width
                    tab: page.controller.selectedTab
                    group: row
                    controller: page.controller
                }
            }
            Text {
                textFormat: Text.PlainText
                objectName: "chatInfoEmpty"
                visible: page.controller.groups.length === 0 && !page.controller.isLoadingSelectedTab
                width: parent.width; horizontalAlignment: Text.AlignHCenter; wrapMode: Text.Wrap
                text: page.controller.emptyText + I18n.refresh; font: TextStyles.regular(14); color: Theme.textSecondary
            }
        }
    }
    Component {
        id: membersContent
        Column {
            width: parent ? parent.width : 0
            spacing: 12
            ChatMembersListWidget {
                x: 16; width: parent.width - 32
                members: page.controller.filteredMembers
                addAction: page.controller.canAddMember ? () => page.controller.addMember() : null
            }
            LoadingIndicatorWidget {
                visible: page.controller.filteredMembers.length === 0 && page.controller.isLoadingMembers
                anchors.horizontalCenter: parent.horizontalCenter
            }
            Text {
                textFormat: Text.PlainText
                visible: page.controller.filteredMembers.length === 0 && !page.controller.isLoadingMembers
                width: parent.width; horizontalAlignment: Text.AlignHCenter; wrapMode: Text.Wrap
                text: page.controller.emptyText + I18n.refresh; font: TextStyles.regular(14); color: Theme.textSecondary
            }
        }
    }
}
