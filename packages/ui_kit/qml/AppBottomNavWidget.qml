import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// The floating tab bar at the foot of the tabbed main screens: a white pill with one tab per item
// (the selected one also shows its label on a pale pill), red count badges ("99+" above 99) that
// pop when they first show or change and then every 2.45 s while any badge is shown, and, when
// `onSearch` is given, a round search button that swaps the tabs for a search field. With
// `hideOnKeyboard` the bar collapses while the on-screen keyboard is up (not in search mode).
//
// An item: { iconBuilder: function(selected) → icon name, labelKey, badgeCount, badgeKey }, and
// optionally how its icon is drawn: iconSize (24 unless given), iconColor and selectedIconColor.
Item {
    id: bar
    objectName: "appBottomNav"
    property var items: []
    property int selectedIndex: 0
    property var onTabChange: null
    property bool hideOnKeyboard: false
    property var onSearch: null
    property var onSearchToggle: null
    property string searchHintKey
    property real keyboardHeight: Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height : 0
    property bool searchOpen: false
    readonly property int shownIndex: Math.max(0, Math.min(selectedIndex, items.length - 1))
    readonly property bool hasBadge: items.some(function(i) { return (i.badgeCount || 0) > 0 })
    readonly property bool collapsed: keyboardHeight > 0 && hideOnKeyboard && !searchOpen
    property real bounceProgress: 1
    readonly property real badgeScale: FormKit.bounceScale(bounceProgress)
    property var previousBadges: []
    width: parent ? parent.width : 600
    height: collapsed ? 0 : ScreenUtil.h(84)
    visible: !collapsed

    function badges() { return items.map(function(i) { return { count: i.badgeCount || 0, key: i.badgeKey === undefined ? null : i.badgeKey } }) }
    function bounce() { rest.stop(); bounceAnim.stop(); bounceProgress = 0; bounceAnim.start() }
    function toggleSearch() {
        // Also a change typed less than the debounce before: it neither shows nor searches later.
        searchField.reset()
        searchField.editor.focus = false
        Qt.inputMethod.hide()
        searchOpen = !searchOpen
        if (onSearchToggle) onSearchToggle(searchOpen)
    }
    Component.onCompleted: { previousBadges = badges(); if (hasBadge) bounce() }
    onItemsChanged: {
        const now = badges()
        if (FormKit.badgeShouldBounce(previousBadges, now)) bounce()
        previousBadges = now
    }
    NumberAnimation {
        id: bounceAnim; target: bar; property: "bounceProgress"; from: 0; to: 1; duration: 450
        onFinished: rest.restart()
    }
    Timer { id: rest; objectName: "badgeRest"; interval: 2000; onTriggered: if (bar.hasBadge) bar.bounce() }

    // The one broad drop shadow far below whichever content shows.
    SoftShadow {
        z: -1
        target: bar.searchOpen ? searchRow : tabsRow
        offsetY: 42; blur: 60; spread: -10; strength: 0.08
    }

    // Tabs: the pill of tabs and the search button.
    Row {
        id: tabsRow
        objectName: "bottomNavTabs"
        visible: !bar.searchOpen
        anchors.horizontalCenter: parent.horizontalCenter
        y: ScreenUtil.h(10)
        spacing: ScreenUtil.h(12)
        opacity: 1
        onVisibleChanged: if (visible) enter.restart()
        ParallelAnimation {
            id: enter
            NumberAnimation { target: tabsRow; property: "opacity"; from: 0; to: 1; duration: 300; easing.type: Easing.OutQuad }
            NumberAnimation { target: tabsRow; property: "anchors.horizontalCenterOffset"; from: tabsRow.width * 0.3; to: 0; duration: 300; easing.type: Easing.OutQuad }
        }
        // The pill shrinks to fit what the bar leaves it beside the search button, never grows.
        Item {
            id: pillBox
            readonly property real room: bar.width - (bar.onSearch !== null ? 48 + tabsRow.spacing : 0)
            readonly property real fit: pill.width > 0 ? Math.min(1, Math.max(0, room) / pill.width) : 1
            width: pill.width * fit; height: pill.height * fit
            Rectangle {
                id: pill
                objectName: "bottomNavPill"
                scale: pillBox.fit
                transformOrigin: Item.TopLeft
                height: tabs.height + 2 * 6
                width: tabs.width + 2 * 6
                radius: height / 2
                color: Theme.surface; border.width: 1; border.color: Theme.borderSoft
                // Two faint shadows: a broad one 8 below and a close one 1 below.
                SoftShadow { z: -1; target: pill; offsetY: 8; blur: 28; strength: 0.1 }
                SoftShadow { z: -1; target: pill; offsetY: 1; blur: 3; strength: 0.05 }
                Row {
                    id: tabs
                    x: 6; y: 6
                    Repeater {
                        model: bar.items
                        delegate: Item {
                            id: tab
                            objectName: "bottomNavTab" + index
                            required property var modelData
                            required property int index
                            readonly property bool selected: index === bar.shownIndex
                            readonly property int side: FormKit.tabSideInset(bar.items.length)
                            // Named for a screen reader even while only its icon shows.
                            Accessible.role: Accessible.PageTab
                            Accessible.name: I18n.t(tab.modelData.labelKey) + I18n.refresh
                            Accessible.selected: tab.selected
                            Accessible.onPressAction: if (bar.onTabChange) bar.onTabChange(tab.index)
                            width: tabPill.width + 4
                            height: tabPill.height
                            Rectangle {
                                id: tabPill
                                objectName: "bottomNavTabPill"
                                x: 2
                                radius: 100
                                color: tab.selected ? Theme.accentSoft : Theme.transparent
                                height: tabContent.height + 2 * ScreenUtil.h(14)
                                width: tabContent.width + 2 * ScreenUtil.h(tab.side)
                                Behavior on width { NumberAnimation { duration: 500; easing.type: Easing.InCubic } }
                                Behavior on color { ColorAnimation { duration: 500; easing.type: Easing.InCubic } }
                                Row {
                                    id: tabContent
                                    anchors.centerIn: parent
                                    spacing: tab.selected ? 8 : 0
                                    Item {
                                        width: tab.modelData.iconSize || 24; height: width
                                        anchors.verticalCenter: parent.verticalCenter
                                        AppIcon {
                                            objectName: "bottomNavIcon"
                                            anchors.fill: parent
                                            name: tab.modelData.iconBuilder ? tab.modelData.iconBuilder(tab.selected) : ""
                                            color: tab.selected ? (tab.modelData.selectedIconColor || Theme.accent)
                                                                : (tab.modelData.iconColor || Theme.textHint)
                                        }
                                        Rectangle {
                                            objectName: "bottomNavBadge"
                                            readonly property string label: FormKit.badgeText(tab.modelData.badgeCount || 0)
                                            visible: label.length > 0
                                            height: 16; width: Math.max(16, badgeText.implicitWidth + 8)
                                            x: parent.width + 9 - width; y: -6
                                            radius: Theme.radiusPill; color: Theme.danger; border.width: 1.5; border.color: Theme.surface
                                            scale: bar.badgeScale
                                            Text { id: badgeText; textFormat: Text.PlainText; objectName: "bottomNavBadgeText"; anchors.centerIn: parent; text: parent.label; font: TextStyles.bold(10); color: Theme.textOnAccent }
                                        }
                                    }
                                    Text {
                                        textFormat: Text.PlainText
                                        objectName: "bottomNavLabel"
                                        visible: tab.selected
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: I18n.t(tab.modelData.labelKey) + I18n.refresh
                                        font: TextStyles.bold(Theme.fontSubtitle); color: Theme.accent
                                    }
                                }
                            }
                            MouseArea { anchors.fill: parent; onClicked: if (bar.onTabChange) bar.onTabChange(tab.index) }
                        }
                    }
                }
            }
        }
        Loader { active: bar.onSearch !== null; sourceComponent: searchButton; anchors.verticalCenter: pillBox.verticalCenter }
    }

    // Search: the field and the close button.
    Row {
        id: searchRow
        objectName: "bottomNavSearch"
        visible: bar.searchOpen
        x: 16; y: ScreenUtil.h(10)
        width: bar.width - 32
        spacing: Theme.spacingM
        onVisibleChanged: if (visible) enterSearch.restart()
        ParallelAnimation {
            id: enterSearch
            NumberAnimation { target: searchRow; property: "opacity"; from: 0; to: 1; duration: 300; easing.type: Easing.OutQuad }
            NumberAnimation { target: searchRow; property: "x"; from: 16 + searchRow.width * 0.3; to: 16; duration: 300; easing.type: Easing.OutQuad }
        }
        EditTextRoundedWidget {
            id: searchField
            objectName: "bottomNavSearchField"
            width: searchRow.width - 48 - searchRow.spacing
            anchors.verticalCenter: parent.verticalCenter
            type: "search"; debounce: true; borderRadius: 100
            hintKey: bar.searchHintKey
            leftIcon: Component { AppIcon { name: "searchNormal"; width: 20; height: 20; color: Theme.textHint } }
            onChanged: function(text) { if (bar.searchOpen && bar.onSearch) bar.onSearch(text) }
        }
        Loader { sourceComponent: searchButton; active: bar.searchOpen; anchors.verticalCenter: parent.verticalCenter }
    }

    Component {
        id: searchButton
        BouncingWidget {
            objectName: "bottomNavSearchButton"
            width: 48; height: 48
            onPressed: bar.toggleSearch()
            Rectangle {
                id: searchDisc
                width: 48; height: 48; radius: 24; color: Theme.surface; border.width: 1; border.color: Theme.borderSoft
                SoftShadow { z: -1; target: searchDisc; offsetY: 8; blur: 28; strength: 0.1 }
                SoftShadow { z: -1; target: searchDisc; offsetY: 1; blur: 3; strength: 0.05 }
                AppIcon {
                    objectName: "bottomNavSearchIcon"
                    anchors.centerIn: parent
                    name: bar.searchOpen ? "closeSquare" : "searchNormal"
                    width: bar.searchOpen ? 18 : 24; height: width; color: Theme.accentInk
                }
            }
        }
    }
}
