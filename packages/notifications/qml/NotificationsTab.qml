import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Notifications

// One tab of the notifications page: a spinner while the first page loads with nothing held, else
// the error block (nothing held and the last request failed) or the empty block, then the rows.
// Pulling down reloads; reaching the end asks for the next page.
Item {
    id: tab
    required property NotificationsController controller
    property int app: -1
    property bool current: false
    readonly property var rows: { controller.revision; return controller.rowsFor(app) }
    objectName: "notificationsTab" + app

    LoadingIndicatorWidget {
        objectName: "notificationsLoading"
        anchors.centerIn: parent
        radius: 15
        visible: !tab.controller.holdsRows && tab.controller.loading
    }

    Flickable {
        id: list
        objectName: "notificationsList"
        anchors.fill: parent
        visible: tab.controller.holdsRows || !tab.controller.loading
        clip: true
        contentHeight: Math.max(height + 1, content.height)

        // The header says "refreshing" while the first page is read again.
        PullToRefresh { flickable: list; busy: tab.controller.loading; onRefresh: tab.controller.reload() }

        Column {
            id: content
            width: list.width
            topPadding: 4; bottomPadding: 40

            Column {
                objectName: "notificationsError"
                visible: !tab.controller.holdsRows && tab.controller.failed
                width: parent.width; topPadding: 48; bottomPadding: 24
                spacing: 14
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: I18n.t("notifications_load_error") + I18n.refresh
                    font: TextStyles.bold(15); color: Theme.textPrimary
                }
                FeedButton {
                    objectName: "notificationsRetry"
                    anchors.horizontalCenter: parent.horizontalCenter
                    radiusOverride: 12; large: true
                    label: I18n.t("try_again") + I18n.refresh
                    onClicked: tab.controller.reload()
                }
            }
            Column {
                objectName: "notificationsEmpty"
                visible: !(!tab.controller.holdsRows && tab.controller.failed) && tab.rows.length === 0
                width: parent.width; topPadding: 48; bottomPadding: 24
                spacing: 8
                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 48; height: 48; radius: 24; color: FeedColors.doneMark
                    AppIcon { objectName: "notificationsDoneCheck"; anchors.centerIn: parent; width: 22; height: 22; name: "expandedCheckmark"; color: Theme.accent }
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: I18n.t("notifications_empty_title") + I18n.refresh
                    font: TextStyles.bold(15); color: Theme.textPrimary
                }
                Text {
                    width: parent.width - 48; x: 24
                    horizontalAlignment: Text.AlignHCenter; wrapMode: Text.Wrap
                    text: I18n.t("notifications_empty_desc") + I18n.refresh
                    font: TextStyles.regular(13); color: Theme.textMuted
                }
            }
            Repeater {
                model: VariantRowsModel { key: "id"; rows: tab.rows }
                NotificationRow {
                    required property var row
                    objectName: "notificationRow_" + row.id
                    item: row
                    width: content.width
                    onTapped: tab.controller.markAsRead(row.id)
                    onActionPressed: {
                        const controller = tab.controller
                        controller.markAsRead(row.id)
                        controller.showComingSoon()
                    }
                }
            }
            LoadMoreFooter {
                id: footer
                visible: tab.rows.length > 0
                list: tab.current && tab.controller.hasMore ? list : null
                loadState: tab.controller.hasMore ? "idle" : "noMore"
                onLoadMore: tab.controller.requestMore()
                Connections {
                    target: tab.controller
                    function onMoreLoaded(state) { if (tab.current) footer.loadState = state }
                    // A page that does not fill the list cannot be scrolled to its end: the footer
                    // looks again after every change, so a short list asks for the next page.
                    function onChanged() { if (tab.current) Qt.callLater(footer.check) }
                }
            }
        }
    }
}
