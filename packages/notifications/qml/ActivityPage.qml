import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Notifications

// The desktop shell's activity section: a 420-wide column with the header, the filter tabs, the
// unread-only switch and the entries grouped by day, beside the selected entry's detail (or a hint
// to pick one). The shell keeps the page, and so its controller and selection, alive.
Rectangle {
    id: page
    objectName: "activityPage"
    property string routeName
    readonly property ActivityController controller: pageState.controller
    // The unread entries over every filter, as the rail's badge counts them.
    readonly property int unreadTotal: { page.controller.revision; return page.controller.unreadCountFor(0) }
    readonly property var tabKeys: ["all_key", "activity_calls", "activity_mentions", "activity_apps"]
    readonly property var periodKeys: ["today", "yesterday", "notifications_this_week"]
    color: Theme.surface

    ActivityPageState { id: pageState }

    Rectangle {
        id: column
        objectName: "activityColumn"
        width: 420; height: parent.height
        color: Theme.surface
        Rectangle { anchors.right: parent.right; width: 1; height: parent.height; color: FeedColors.line }

        Item {
            id: header
            width: parent.width - 1; height: 76
            Column {
                x: 20; anchors.verticalCenter: parent.verticalCenter
                Text { text: I18n.t("activity") + I18n.refresh; font: TextStyles.bold(20); color: Theme.textPrimary }
                Text {
                    textFormat: Text.PlainText
                    objectName: "activityCount"
                    readonly property int count: { page.controller.revision; return page.controller.unreadCountFor(0) }
                    text: (count < 1 ? I18n.t("notifications_all_caught_up") : I18n.ta("notifications_unread_count", [String(count)])) + I18n.refresh
                    font: TextStyles.regular(13); color: Theme.textMuted
                }
            }
            FeedButton {
                objectName: "activityReadAll"
                anchors { right: bell.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                fixedHeight: 34
                icon: "seenAllIcon"
                label: I18n.t("read_all") + I18n.refresh
                onClicked: page.controller.markAllAsRead()
            }
            // The notifications list: a desktop window never shows the phone home page, whose
            // bell is the list's other way in.
            Rectangle {
                id: bell
                objectName: "activityNotifications"
                anchors { right: settings.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                width: 34; height: 34; radius: 9
                color: Theme.surface; border.width: 1; border.color: FeedColors.line
                Accessible.role: Accessible.Button
                Accessible.name: I18n.t("notifications") + I18n.refresh
                Accessible.onPressAction: page.controller.openNotifications()
                ToolTip.visible: bellArea.containsMouse; ToolTip.delay: 300
                ToolTip.text: I18n.t("notifications") + I18n.refresh
                AppIcon { anchors.centerIn: parent; width: 16; height: 16; name: "notification"; color: Theme.textPrimary }
                MouseArea { id: bellArea; anchors.fill: parent; hoverEnabled: true; cursorShape: Qt.PointingHandCursor; onClicked: page.controller.openNotifications() }
            }
            Rectangle {
                id: settings
                objectName: "activitySettings"
                anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
                width: 34; height: 34; radius: 9
                color: Theme.surface; border.width: 1; border.color: FeedColors.line
                Accessible.role: Accessible.Button
                Accessible.name: I18n.t("activity_settings") + I18n.refresh
                Accessible.onPressAction: page.controller.openSettings()
                ToolTip.visible: settingsArea.containsMouse; ToolTip.delay: 300
                ToolTip.text: I18n.t("activity_settings") + I18n.refresh
                AppIcon { anchors.centerIn: parent; width: 16; height: 16; name: "slidersIcon"; color: Theme.textPrimary }
                MouseArea { id: settingsArea; anchors.fill: parent; hoverEnabled: true; cursorShape: Qt.PointingHandCursor; onClicked: page.controller.openSettings() }
            }
        }

        Item {
            id: tabs
            objectName: "activityTabs"
            anchors.top: header.bottom
            width: parent.width - 1; height: 42
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: FeedColors.line }
            Flickable {
                anchors.fill: parent
                contentWidth: tabRow.width + 40
                flickableDirection: Flickable.HorizontalFlick
                clip: true
                Row {
                    id: tabRow
                    x: 20
                    spacing: 18
                    Repeater {
                        model: 4
                        Item {
                            id: tab
                            required property int index
                            readonly property bool selected: page.controller.filter === index
                            readonly property int count: { page.controller.revision; return page.controller.unreadCountFor(index) }
                            objectName: "activityTab" + index
                            width: tabContent.width; height: tabs.height
                            Accessible.role: Accessible.PageTab
                            Accessible.name: tabLabel.text
                            Accessible.description: count > 0 ? String(count) : ""
                            Accessible.selectable: true
                            Accessible.selected: selected
                            Accessible.onPressAction: page.controller.filter = index
                            Row {
                                id: tabContent
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 6
                                Text {
                                    id: tabLabel
                                    textFormat: Text.PlainText
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: I18n.t(page.tabKeys[tab.index]) + I18n.refresh
                                    font: tab.selected ? TextStyles.bold(14) : TextStyles.medium(14)
                                    color: tab.selected ? Theme.textPrimary : Theme.textMuted
                                }
                                CountPill {
                                    objectName: "activityTabPill" + tab.index
                                    anchors.verticalCenter: parent.verticalCenter
                                    count: tab.count; selected: tab.selected
                                }
                            }
                            Rectangle { visible: tab.selected; anchors.bottom: parent.bottom; width: parent.width; height: 3; radius: 1.5; color: Theme.accent }
                            MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor; onClicked: page.controller.filter = tab.index }
                        }
                    }
                }
            }
        }

        Row {
            id: unreadOnly
            anchors.top: tabs.bottom
            x: 12; height: 44
            spacing: 2
            Switch {
                id: unreadSwitch
                objectName: "activityUnreadOnly"
                anchors.verticalCenter: parent.verticalCenter
                scale: 0.7
                checked: page.controller.unreadOnly
                onToggled: page.controller.unreadOnly = checked
                Accessible.name: I18n.t("activity_unread_only") + I18n.refresh
                indicator: Rectangle {
                    implicitWidth: 48; implicitHeight: 26; radius: 13
                    x: unreadSwitch.leftPadding; y: (unreadSwitch.height - height) / 2
                    color: unreadSwitch.checked ? Theme.accent : Theme.inactive
                    Rectangle {
                        x: unreadSwitch.checked ? parent.width - width - 3 : 3; y: 3
                        width: 20; height: 20; radius: 10; color: Theme.surface
                        Behavior on x { NumberAnimation { duration: 120 } }
                    }
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: I18n.t("activity_unread_only") + I18n.refresh
                font: TextStyles.medium(13); color: Theme.textSecondary
            }
        }

        Flickable {
            id: list
            objectName: "activityList"
            anchors { top: unreadOnly.bottom; left: parent.left; right: parent.right; rightMargin: 1; bottom: parent.bottom }
            contentHeight: listColumn.height
            clip: true
            readonly property var rows: { page.controller.revision; return page.controller.visibleRows() }
            Column {
                id: listColumn
                width: list.width
                Column {
                    objectName: "activityEmpty"
                    visible: list.rows.length === 0
                    width: parent.width; topPadding: 40; bottomPadding: 24
                    spacing: 8
                    Rectangle {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 48; height: 48; radius: 24; color: FeedColors.doneMark
                        AppIcon { anchors.centerIn: parent; width: 22; height: 22; name: "expandedCheckmark"; color: Theme.accent }
                    }
                    Text { anchors.horizontalCenter: parent.horizontalCenter; text: I18n.t("notifications_all_caught_up") + I18n.refresh; font: TextStyles.bold(15); color: Theme.textPrimary }
                    Text { anchors.horizontalCenter: parent.horizontalCenter; text: I18n.t("activity_nothing_new") + I18n.refresh; font: TextStyles.regular(13); color: Theme.textMuted }
                }
                Repeater {
                    model: 3
                    Column {
                        id: group
                        required property int index
                        readonly property var entries: list.rows.filter(r => r.period === index)
                        objectName: "activityPeriod" + index
                        visible: entries.length > 0
                        width: listColumn.width
                        Text {
                            textFormat: Text.PlainText
                            leftPadding: 20; topPadding: 14; bottomPadding: 6
                            text: I18n.t(page.periodKeys[group.index]).toUpperCase() + I18n.refresh
                            font.family: TextStyles.bold(12).family; font.weight: Font.Bold; font.pixelSize: 12
                            font.letterSpacing: 0.6
                            color: Theme.textMuted
                        }
                        Repeater {
                            model: VariantRowsModel { key: "id"; rows: group.entries }
                            ActivityRow {
                                required property var row
                                objectName: "activityRow_" + row.id
                                entry: row
                                width: listColumn.width
                                onTapped: page.controller.select(row.id)
                            }
                        }
                    }
                }
                Item {
                    width: parent.width; height: 72
                    FeedButton {
                        objectName: "activitySeeOlder"
                        anchors.centerIn: parent
                        width: parent.width - 40
                        fixedHeight: 40
                        label: I18n.t("activity_see_older") + I18n.refresh
                        labelColor: Theme.accent
                        onClicked: page.controller.showComingSoon()
                    }
                }
            }
        }
    }

    Item {
        id: pane
        anchors { left: column.right; right: parent.right; top: parent.top; bottom: parent.bottom }
        readonly property var entry: { page.controller.revision; return page.controller.selectedEntry() }
        readonly property bool hasEntry: entry.id !== undefined

        Rectangle {
            objectName: "activityPick"
            anchors.fill: parent
            visible: !pane.hasEntry
            color: Theme.surface
            Column {
                anchors.centerIn: parent
                spacing: 10
                AppIcon { anchors.horizontalCenter: parent.horizontalCenter; width: 40; height: 40; name: "notification"; color: Theme.textFaint }
                Text { text: I18n.t("activity_pick") + I18n.refresh; font: TextStyles.regular(14); color: Theme.textMuted }
            }
        }
        Loader {
            anchors.fill: parent
            active: pane.hasEntry
            sourceComponent: ActivityDetail {
                entry: pane.entry
                onToggleRead: page.controller.toggleRead(pane.entry.id)
                onComingSoon: page.controller.showComingSoon()
                onMute: page.controller.openSettings()
            }
        }
    }
}
