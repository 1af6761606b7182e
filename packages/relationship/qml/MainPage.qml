import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
import Tarvo.Relationship
// The relationship mini-app's main page: its navigation bar (settings, close), two tabs kept alive
// side by side (the network's home and the contacts) and the bottom bar with the contact search.
// The page starts its data after its first frame and reloads the contacts when it regains focus
// after losing it.
BasePage {
    id: page
    objectName: "networkingMainPage"
    property MainPageController controller: MainPageController {}
    pendingIds: controller.pendingIds
    // The body stays clear so the bottom bar, which floats over it, shows.
    backgroundColor: Theme.backgroundMiniApp
    bodyColor: Theme.transparent
    // Focus: shown as the navigator's top route while the window is active.
    // The contacts tab's reset closes the bottom bar's search field.
    signal closeSearchRequested()
    onFocusedChanged: focused ? page.controller.focusGained() : page.controller.focusLost()
    Component.onCompleted: Qt.callLater(function() { page.controller.start() })

    appBar: Component {
        MiniAppNavBarWidget {
            objectName: "networkingNavBar"
            appIcon: "tileNetworking"
            title: I18n.t("app_name") + I18n.refresh
            barColor: Theme.navBarDark
            dark: true
            closeCallback: function() { Router.pop() }
            AppNavBarCircleButton {
                objectName: "networkingSettingsButton"
                icon: "slidersIcon"
                iconColor: Theme.textOnAccent
                backgroundColor: Theme.transparent
                accessibleNameKey: "settings"
                onPressedAction: function() { page.controller.openSettings() }
            }
        }
    }

    builder: Component {
        Item {
            objectName: "networkingTabs"
            // Both tabs stay built; only the one selected is shown.
            HomePage {
                objectName: "networkingHomeTab"
                anchors.fill: parent
                visible: page.controller.tabIndex === 0
            }
            ContactsPage {
                objectName: "networkingContactsTab"
                anchors.fill: parent
                visible: page.controller.tabIndex === 1
                onCloseSearch: function() { page.closeSearchRequested() }
            }
        }
    }

    bottomNavigationBar: Component {
        AppBottomNavWidget {
            id: bottomNav
            objectName: "networkingBottomNav"
            Connections {
                target: page
                function onCloseSearchRequested() { if (bottomNav.searchOpen) bottomNav.toggleSearch() }
            }
            items: [
                { iconBuilder: function(selected) { return selected ? "homeActive" : "homeInactive" }, labelKey: "home" },
                { iconBuilder: function(selected) { return "twoPeople" }, labelKey: "contacts" }
            ]
            selectedIndex: page.controller.tabIndex
            searchHintKey: "search_contacts"
            onTabChange: function(index) { page.controller.onSelectBottomItem(index) }
            onSearch: function(text) { page.controller.search(text) }
            onSearchToggle: function(open) { page.controller.searchToggled(open) }
        }
    }
}
