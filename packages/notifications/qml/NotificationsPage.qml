import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Notifications

// The member's notifications in five tabs (every application, then chat, CRM, tasks and hiring)
// with unread counts on the tabs and in the header, reading everything at once, the way to the
// notification settings, pull-to-refresh and the next page at the end of the list.
Rectangle {
    id: page
    objectName: "notificationsPage"
    property string routeName
    property int selectedIndex: 0
    readonly property var tabApps: [-1, 0, 1, 2, 3]
    readonly property NotificationsController controller: pageState.controller
    color: Theme.backgroundAlt

    NotificationsPageState { id: pageState }

    Rectangle {
        id: navBar
        objectName: "notificationsNavBar"
        width: parent.width; height: 64
        color: Theme.backgroundAlt
        Item {
            id: back
            objectName: "notificationsBack"
            x: 8; width: 40; height: 44; anchors.verticalCenter: parent.verticalCenter
            Accessible.role: Accessible.Button
            Accessible.name: I18n.t("back") + I18n.refresh
            Accessible.onPressAction: Router.pop()
            AppIcon { anchors.centerIn: parent; width: 22; height: 22; name: "chevronLeftThin"; color: Theme.textPrimary }
            MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: Router.pop() }
        }
        Column {
            anchors { left: back.right; leftMargin: 4; right: readAll.left; rightMargin: 12; verticalCenter: parent.verticalCenter }
            Text {
                width: parent.width
                text: I18n.t("notifications") + I18n.refresh
                elide: Text.ElideRight; maximumLineCount: 1
                font: TextStyles.bold(26); color: Theme.textPrimary
            }
            Text {
                textFormat: Text.PlainText
                objectName: "notificationsCount"
                readonly property int count: { page.controller.revision; return page.controller.unreadCountFor(-1) }
                width: parent.width
                text: (count < 1 ? I18n.t("notifications_all_caught_up") : I18n.ta("notifications_unread_count", [String(count)])) + I18n.refresh
                elide: Text.ElideRight; maximumLineCount: 1
                font: TextStyles.regular(13); color: Theme.textMuted
            }
        }
        FeedButton {
            id: readAll
            objectName: "notificationsReadAll"
            anchors { right: settings.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
            fixedHeight: 40; radiusOverride: 12
            icon: "seenAllIcon"
            label: I18n.t("read_all") + I18n.refresh
            onClicked: page.controller.markAllAsRead()
        }
        Rectangle {
            id: settings
            objectName: "notificationsSettings"
            anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
            width: 40; height: 40; radius: 12
            color: Theme.surface; border.width: 1; border.color: FeedColors.line
            scale: settingsArea.pressed ? 0.97 : 1
            Accessible.role: Accessible.Button
            Accessible.name: I18n.t("notifications_settings") + I18n.refresh
            Accessible.onPressAction: page.controller.openSettings()
            AppIcon { anchors.centerIn: parent; width: 18; height: 18; name: "slidersIcon"; color: Theme.textPrimary }
            MouseArea { id: settingsArea; anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: page.controller.openSettings() }
        }
    }

    Item {
        id: tabBar
        objectName: "notificationsTabs"
        anchors.top: navBar.bottom
        width: parent.width; height: 43
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.border }
        Row {
            x: 16
            spacing: 18
            Repeater {
                model: page.tabApps
                Item {
                    id: tabItem
                    required property int index
                    required property int modelData
                    readonly property bool selected: index === page.selectedIndex
                    readonly property int count: { page.controller.revision; return page.controller.unreadCountFor(modelData) }
                    objectName: "notificationsTabButton" + index
                    width: tabRow.width; height: tabBar.height
                    Accessible.role: Accessible.PageTab
                    Accessible.name: label.text
                    Accessible.description: count > 0 ? String(count) : ""
                    Accessible.selectable: true
                    Accessible.selected: selected
                    Accessible.onPressAction: page.selectedIndex = index
                    Row {
                        id: tabRow
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 6
                        Text {
                            id: label
                            textFormat: Text.PlainText
                            anchors.verticalCenter: parent.verticalCenter
                            text: (tabItem.modelData < 0 ? I18n.t("all_key") : page.controller.appLabel(tabItem.modelData)) + I18n.refresh
                            font: tabItem.selected ? TextStyles.bold(14) : TextStyles.medium(14)
                            color: tabItem.selected ? Theme.textPrimary : Theme.textMuted
                        }
                        CountPill {
                            objectName: "notificationsTabPill" + tabItem.index
                            anchors.verticalCenter: parent.verticalCenter
                            count: tabItem.count; selected: tabItem.selected
                        }
                    }
                    Rectangle { visible: tabItem.selected; anchors.bottom: parent.bottom; width: parent.width; height: 3; radius: 1.5; color: Theme.accentBright }
                    MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: page.selectedIndex = tabItem.index }
                }
            }
        }
    }

    ListView {
        id: pages
        objectName: "notificationsPages"
        anchors { top: tabBar.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        highlightMoveDuration: 200
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        model: page.tabApps
        currentIndex: page.selectedIndex
        // Swipes move the selected tab as well as taps.
        onCurrentIndexChanged: if (currentIndex !== page.selectedIndex) page.selectedIndex = currentIndex
        delegate: NotificationsTab {
            required property int index
            required property int modelData
            width: pages.width; height: pages.height
            controller: page.controller
            app: modelData
            current: index === page.selectedIndex
        }
    }
}
