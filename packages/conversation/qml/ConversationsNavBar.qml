import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Conversation
// The bar over the conversation list. Normally: the title, the member's own status line, the
// search toggle and the more button (the list-wide actions). In selection mode: cancel, the number
// selected and "mark as read".
Rectangle {
    id: bar
    objectName: "conversationsNavBar"
    property ConversationsPageState state
    readonly property ConversationsController controller: state ? state.controller : null
    property bool desktop: false
    property bool showBack: false
    property int selectedCount: 0
    width: parent ? parent.width : 360
    height: 64
    color: desktop ? Theme.surface : Theme.surfaceNavBar
    // The ticks of the tab shown: the count and "mark as read" follow that tab's list.
    Connections {
        target: bar.controller ? bar.controller.list(bar.controller.selectedKind) : null
        function onChanged() { bar.recount() }
    }
    Connections {
        target: bar.controller
        function onSelectionModeChanged() { bar.recount() }
        function onSelectedKindChanged() { bar.recount() }
    }
    function recount() { selectedCount = controller ? state.selectedCount() : 0 }
    readonly property bool desktopMenu: Window.window !== null && Window.window.width >= 900
    function menuItems(entries) {
        return entries.map((e) => ({
            leading: e.icon,
            label: I18n.t(e.key),
            onTap: () => e.action.call(),
            children: e.children ? menuItems(e.children) : []
        }))
    }
    function toggleMoreMenu() {
        if (!moreMenu.open) {
            AutoNotesSetting.reload()
            moreMenu.items = menuItems(state.moreMenuEntries(true))
        }
        moreMenu.toggle()
    }
    // The notes mode arrives after the menu opened: its check mark follows.
    Connections {
        target: AutoNotesSetting
        function onModeChanged() { if (moreMenu.open) moreMenu.items = bar.menuItems(bar.state.moreMenuEntries(true)) }
    }

    // ---- Normal form ----
    Item {
        objectName: "navBarNormal"
        visible: bar.controller && !bar.controller.selectionMode
        anchors.fill: parent
        AppNavBarBackButton {
            id: back
            visible: bar.showBack
            x: 12; anchors.verticalCenter: parent.verticalCenter
            onBack: function() { if (bar.controller.searchOpen) bar.controller.closeSearch(); else Router.pop() }
        }
        Column {
            x: back.visible ? back.x + back.width + 12 : 20
            width: buttons.x - x - 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Text {
                objectName: "conversationsTitle"
                width: parent.width
                text: I18n.t("conversations") + I18n.refresh
                elide: Text.ElideRight
                font: TextStyles.bold(Theme.fontTitle); color: Theme.textTitle
                Accessible.role: Accessible.Heading; Accessible.name: text
            }
            Item {
                objectName: "statusLine"
                width: Math.min(parent.width, statusRow.implicitWidth); height: statusRow.implicitHeight
                Accessible.role: Accessible.Button
                Accessible.name: statusText.text
                Accessible.onPressAction: bar.state.openStatusSheet()
                Row {
                    id: statusRow
                    spacing: 4
                    Text {
                        id: statusText
                        textFormat: Text.PlainText
                        text: bar.state && bar.state.myStatusLabel.length > 0 ? bar.state.myStatusLabel : I18n.t("status_set") + I18n.refresh
                        elide: Text.ElideRight
                        font: TextStyles.regular(Theme.fontSmall); color: Theme.textMuted
                    }
                    AppIcon { width: 12; height: 12; anchors.verticalCenter: parent.verticalCenter; name: "chevronDown"; color: Theme.textMuted }
                }
                MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: bar.state.openStatusSheet() }
            }
        }
        Row {
            id: buttons
            anchors.right: parent.right; anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            ConversationsSquareButton {
                objectName: "searchButton"
                icon: bar.controller && bar.controller.searchOpen ? "closeX" : "headerSearch"
                accessibleKey: bar.controller && bar.controller.searchOpen ? "close" : "search"
                onClicked: {
                    if (bar.controller.searchOpen) { bar.forceActiveFocus(); bar.controller.closeSearch() }
                    else bar.controller.openSearch()
                }
            }
            // A bottom sheet of actions on narrow windows; on the desktop layout a popup menu with
            // submenus hung under the button.
            ConversationsSquareButton {
                objectName: "moreButton"
                visible: !bar.desktopMenu
                icon: "headerMore"
                accessibleKey: "more"
                onClicked: bar.state.openMoreMenu()
            }
            DesktopPopupMenu {
                id: moreMenu
                objectName: "moreMenu"
                visible: bar.desktopMenu
                cardWidth: 240
                anchor: Component {
                    ConversationsSquareButton {
                        property bool menuOpen: false
                        property var toggle: null
                        objectName: "moreMenuButton"
                        icon: "headerMore"
                        accessibleKey: "more"
                        onClicked: bar.toggleMoreMenu()
                    }
                }
            }
        }
    }

    // ---- Selection form ----
    Item {
        objectName: "selectionHeader"
        visible: bar.controller && bar.controller.selectionMode
        anchors.fill: parent
        Text {
            id: cancel
            objectName: "selectionCancel"
            x: 20; anchors.verticalCenter: parent.verticalCenter
            text: I18n.t("cancel") + I18n.refresh
            font: TextStyles.medium(Theme.fontBodyLarge); color: Theme.accent
            Accessible.role: Accessible.Button; Accessible.name: text
            Accessible.onPressAction: bar.controller.toggleSelect()
            MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: bar.controller.toggleSelect() }
        }
        Text {
            textFormat: Text.PlainText
            objectName: "selectedCount"
            x: cancel.x + cancel.width + 16; anchors.verticalCenter: parent.verticalCenter
            text: bar.selectedCount + " selected"
            font: TextStyles.medium(Theme.fontBodyLarge); color: Theme.textPrimary
        }
        ButtonWidget {
            objectName: "markAsRead"
            anchors.right: parent.right; anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            mainAxisSize: "min"
            buttonHeight: 36; fontSize: 14
            text: "mark_as_read"
            enabled: bar.selectedCount > 0
            onPressed: bar.controller.readSelected()
        }
    }
}
