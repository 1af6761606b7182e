import QtQuick
import QtQuick.Layouts
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Account
import Tarvo.Workspace

// Every application of the member as a tile: on the desktop the apps view's grid of cards, pushed
// on its own (from the home page) a list with one tab per section.
Item {
    id: page
    objectName: "superHomePage"
    property string routeName
    // The hosting page's actions; either may be absent (a function, or an object with call()).
    property var onOpenChat: null
    property var onOpenAgents: null
    // Pushed on its own: a navigation bar, and no room kept for a bottom tab bar.
    property bool isPushed: false
    property bool isDesktop: false
    readonly property alias appLauncher: launcher
    readonly property alias launcherState: pageState

    AppLauncher {
        id: launcher
        openChatAction: page.onOpenChat
        openAgentsAction: page.onOpenAgents
    }
    SuperHomeController { id: pageState; launcher: launcher }

    Loader {
        objectName: "launcherDesktop"
        anchors.fill: parent
        active: page.isDesktop
        sourceComponent: DesktopAppsView {
            apps: pageState.visibleItems
            workspaceName: pageState.workspaceName
            isLoading: pageState.appsLoading
            isOpening: function(item) { return launcher.isOpening(item) }
            openingRevision: launcher.openingRevision
            onOpen: item => launcher.open(item)
            onCustomize: pageState.customize()
        }
    }

    Loader {
        objectName: "launcherList"
        anchors.fill: parent
        active: !page.isDesktop
        sourceComponent: BasePage {
            id: listPage
            property int selectedTab: 0
            pendingIds: ["verifyRegisterPasskeyAuth", "initRegisterPasskeyAuth"]
            bodyColor: Theme.background
            appBar: page.isPushed ? navBar : null
            builder: Column {
                Item {
                    id: searchRow
                    objectName: "launcherSearchRow"
                    width: parent.width
                    height: pageState.isSearching ? searchField.height + 2 * Theme.spacingS : 0
                    opacity: pageState.isSearching ? 1 : 0
                    clip: true
                    Behavior on height { enabled: !ReducedMotion.reduced; NumberAnimation { duration: 200 } }
                    Behavior on opacity { enabled: !ReducedMotion.reduced; NumberAnimation { duration: 200 } }
                    EditTextRoundedWidget {
                        id: searchField
                        objectName: "launcherSearch"
                        x: Theme.spacingL; y: Theme.spacingS; width: parent.width - 2 * Theme.spacingL
                        type: "search"; hintKey: "search"
                        text: pageState.searchText
                        onChanged: value => pageState.searchText = value
                    }
                }
                ScrollAwayHeaderWidget {
                    id: header
                    width: parent.width
                    height: parent.height - searchRow.height
                    readonly property Item currentTab: contentItem ? contentItem.children[listPage.selectedTab] || null : null
                    flickable: currentTab ? currentTab.list : null
                    collapsibleHeader: Rectangle {
                        color: Theme.surface
                        implicitHeight: tabBar.height
                        FilterTabBarWidget {
                            id: tabBar
                            objectName: "launcherTabs"
                            currentIndex: listPage.selectedTab
                            tabs: [
                                { label: I18n.t("all_key") + I18n.refresh, count: pageState.tabCounts[0] },
                                { label: I18n.t("pinned_key") + I18n.refresh, count: pageState.tabCounts[1] },
                                { label: I18n.t("more_apps") + I18n.refresh, count: pageState.tabCounts[2] },
                                { label: I18n.t("not_set_up") + I18n.refresh, count: pageState.tabCounts[3] }
                            ]
                            onTabSelected: index => { if (index !== listPage.selectedTab) listPage.selectedTab = index }
                        }
                    }
                    // The four tabs stay alive, so each keeps its own scroll position.
                    content: StackLayout {
                        currentIndex: listPage.selectedTab
                        LauncherTab { tab: 0; tabState: pageState; tabLauncher: launcher; pushed: page.isPushed }
                        LauncherTab { tab: 1; tabState: pageState; tabLauncher: launcher; pushed: page.isPushed }
                        LauncherTab { tab: 2; tabState: pageState; tabLauncher: launcher; pushed: page.isPushed }
                        LauncherTab { tab: 3; tabState: pageState; tabLauncher: launcher; pushed: page.isPushed }
                    }
                }
            }
        }
    }

    Component {
        id: navBar
        SimpleNavBar {
            objectName: "launcherNavBar"
            navBarHeight: ScreenUtil.h(64)
            backgroundColorNavBar: Theme.surface
            showBottomLine: true
            rightWidget: AppNavBarCircleButton {
                objectName: "launcherSearchToggle"
                icon: "searchNormal"
                onPressedAction: function() { pageState.isSearching = !pageState.isSearching }
            }
            Column {
                anchors.centerIn: parent
                Text {
                    objectName: "launcherTitle"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: I18n.t("apps") + I18n.refresh
                    font: TextStyles.bold(Theme.fontSubtitle); color: Theme.textPrimary
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "launcherWorkspace"
                    visible: pageState.workspaceName.length > 0
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: I18n.ta("workspace_name", [pageState.workspaceName]) + I18n.refresh
                    font: TextStyles.regular(Theme.fontCaption); color: Theme.textTertiary
                }
            }
        }
    }

    // One tab: its tiles grouped by section, pulled down to synchronise the applications.
    component LauncherTab: Item {
        id: tabPage
        property int tab: 0
        property SuperHomeController tabState: null
        property AppLauncher tabLauncher: null
        property bool pushed: false
        readonly property alias list: flick
        readonly property var items: tabState ? (tabState.visibleItems, tabState.tabItems(tab)) : []
        readonly property bool placeholder: tabState ? tabState.placeholderShown : false
        Flickable {
            id: flick
            // The tab's own list: "apps_all", "apps_pinned", "apps_more", "apps_notSetUp".
            objectName: "apps_" + ["all", "pinned", "more", "notSetUp"][tabPage.tab]
            anchors.fill: parent
            contentHeight: block.y + block.height + ScreenUtil.h(16) + (tabPage.pushed ? 0 : 84)
            clip: true
            // The profile and the applications reload in the background; the gesture ends at once.
            PullToRefresh { flickable: flick; onRefresh: tabPage.tabState.refresh() }
            Column {
                id: block
                x: Theme.spacingL; y: Theme.spacingL
                width: flick.width - 2 * Theme.spacingL
                spacing: Theme.spacingL
                SectionCardWidget {
                    objectName: "launcherPlaceholder"
                    visible: tabPage.placeholder
                    Repeater {
                        model: tabPage.placeholder ? 5 : 0
                        ShimmerRow {}
                    }
                }
                Item {
                    visible: !tabPage.placeholder && tabPage.items.length === 0
                    width: parent.width; height: visible ? empty.height + 80 : 0
                    EmptyDataWidget { id: empty; objectName: "launcherEmpty"; anchors.centerIn: parent; text: "empty_apps" }
                }
                Repeater {
                    model: tabPage.placeholder ? [] : [0, 1, 2]
                    SectionCardWidget {
                        id: card
                        objectName: "launcherSection" + modelData
                        readonly property var tiles: tabPage.tabState.sectionItems(tabPage.items, modelData)
                        visible: tiles.length > 0
                        title: I18n.t(["pinned_key", "more_apps", "not_set_up"][modelData]) + I18n.refresh
                        count: tiles.length
                        Repeater {
                            model: card.tiles
                            AppItemWidget {
                                item: modelData
                                isLoading: { tabPage.tabLauncher.openingRevision; return tabPage.tabLauncher.isOpening(modelData) }
                                onTap: tabPage.tabLauncher.open(modelData)
                            }
                        }
                    }
                }
            }
        }
    }

    component ShimmerRow: Item {
        width: parent ? parent.width : 0
        height: ScreenUtil.r(46) + 2 * Theme.spacingM
        SequentialAnimation on opacity {
            running: !ReducedMotion.reduced
            loops: Animation.Infinite
            NumberAnimation { from: 0.6; to: 1; duration: 700 }
            NumberAnimation { from: 1; to: 0.6; duration: 700 }
        }
        Rectangle { x: Theme.spacingL; anchors.verticalCenter: parent.verticalCenter; width: ScreenUtil.r(46); height: width; radius: ScreenUtil.r(12); color: Theme.surfaceMuted }
        Rectangle { x: Theme.spacingL + ScreenUtil.r(46) + Theme.spacingM; y: parent.height / 2 - 14; width: parent.width * 0.4; height: 12; radius: 6; color: Theme.surfaceMuted }
        Rectangle { x: Theme.spacingL + ScreenUtil.r(46) + Theme.spacingM; y: parent.height / 2 + 4; width: parent.width * 0.6; height: 10; radius: 5; color: Theme.surfaceMuted }
    }
}
