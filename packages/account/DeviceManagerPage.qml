import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
import Tarvo.Account
// The member's other signed-in devices and, on the full page only, the scanner that approves a new
// device's sign-in. The scanner sheet and the question whether the scanned device may sign in come
// from the account pages' popup router; whether to revoke a device is asked by the kit's message.
Rectangle {
    id: page
    objectName: "deviceManagerPage"
    property bool asDialog: false
    property string routeName
    property bool inDesktopDialog: false
    property alias controller: controller
    width: parent ? parent.width : 560
    height: parent ? parent.height : 640
    color: Theme.backgroundAlt
    radius: asDialog ? 16 : 0
    clip: true

    DeviceManagerController {
        id: controller
        // A call-recorder link asks to approve a sign-in only while this page is in front.
        expectsCallRecord: !page.asDialog && page.visible
    }
    Component.onCompleted: controller.getSessions()

    readonly property bool busy: controller.pendingIds.indexOf("scanQrAuthPendingId") >= 0
                                 || controller.pendingIds.indexOf("revokeSessionPendingId") >= 0

    Item {
        id: header
        width: parent.width; height: 60
        SimpleNavBar { visible: !page.asDialog; titleKey: "your_connected_devices"; backgroundColorNavBar: Theme.backgroundAlt }
        Text {
            visible: page.asDialog
            x: 20; anchors.verticalCenter: parent.verticalCenter
            text: I18n.t("your_connected_devices") + I18n.refresh
            font: TextStyles.bold(Theme.fontHeading); color: Theme.textPrimary
        }
        Rectangle {
            objectName: "deviceManagerClose"
            visible: page.asDialog
            anchors.right: parent.right; anchors.rightMargin: 16; anchors.verticalCenter: parent.verticalCenter
            width: 32; height: 32; radius: 16; color: closeArea.containsMouse ? Theme.neutral : Theme.transparent
            AppIcon { anchors.centerIn: parent; width: 18; height: 18; name: "closeThin"; color: Theme.textSecondary }
            ToolTip.visible: closeArea.containsMouse; ToolTip.text: I18n.t("close") + I18n.refresh
            MouseArea { id: closeArea; anchors.fill: parent; hoverEnabled: true; onClicked: Router.pop() }
        }
    }

    Flickable {
        id: list
        objectName: "devicesList"
        y: header.height
        width: parent.width; height: parent.height - header.height
        contentHeight: column.height + 24
        boundsBehavior: Flickable.DragAndOvershootBounds
        clip: true
        // Always pullable; the header says "refreshing" while the synchronisation runs and
        // closes as it ends.
        PullToRefresh {
            flickable: list
            busy: controller.refreshing
            onRefresh: controller.pullToRefresh()
        }
        Column {
            id: column
            x: 16; width: list.width - 32
            spacing: 14
            Text {
                objectName: "devicesDescription"
                width: parent.width; wrapMode: Text.WordWrap
                text: I18n.t("your_connected_devices_description") + I18n.refresh
                font: TextStyles.regular(Theme.fontBody); color: Theme.textTertiary
            }
            // Add a device: on the full page only; a dialog does not scan.
            Rectangle {
                objectName: "addSessionSection"
                visible: !page.asDialog
                width: parent.width; height: addColumn.height + 32; radius: Theme.radiusL; color: Theme.surface; border.color: Theme.border
                Column {
                    id: addColumn
                    x: 16; y: 16; width: parent.width - 32; spacing: Theme.spacingS
                    Row {
                        spacing: Theme.spacingSm
                        AppIcon { width: 22; height: 22; name: "plusIcon"; color: Theme.accent }
                        Text { Accessible.role: Accessible.StaticText; Accessible.name: text; text: I18n.t("add_a_new_device") + I18n.refresh; font: TextStyles.bold(Theme.fontSubtitle); color: Theme.textPrimary }
                    }
                    Text { width: parent.width; wrapMode: Text.WordWrap; text: I18n.t("add_device_description") + I18n.refresh; font: TextStyles.regular(Theme.fontSmall); color: Theme.textTertiary }
                    ButtonWidget {
                        objectName: "openScannerButton"
                        width: parent.width; text: "open_scanner"
                        leading: Component { AppIcon { name: "scanIcon"; width: 20; height: 20; color: Theme.textOnAccent } }
                        onPressed: controller.openScanner()
                    }
                }
            }
            Rectangle { visible: !page.asDialog; width: parent.width; height: 1; color: Theme.dividerRow }
            Item {
                width: parent.width; height: 28
                Text { anchors.verticalCenter: parent.verticalCenter; text: I18n.t("paired_devices") + I18n.refresh; font: TextStyles.bold(Theme.fontSubtitle); color: Theme.textPrimary }
                Item {
                    objectName: "revokeAll"
                    anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter
                    width: revokeAllText.implicitWidth; height: 28
                    readonly property bool pending: controller.pendingIds.indexOf("revokeAllSessionsPendingId") >= 0
                    Text { id: revokeAllText; visible: !parent.pending; anchors.verticalCenter: parent.verticalCenter; text: I18n.t("revoke_all") + I18n.refresh; font: TextStyles.medium(Theme.fontBody); color: Theme.dangerText }
                    BusyIndicator { visible: parent.pending; running: visible; anchors.centerIn: parent; width: 18; height: 18 }
                    MouseArea { anchors.fill: parent; enabled: !parent.pending; onClicked: controller.revokeAllFromView() }
                }
            }
            // Empty state
            Rectangle {
                objectName: "emptySessions"
                visible: controller.sessions.count === 0
                width: parent.width; height: visible ? 194 : 0; radius: Theme.radiusL; color: Theme.surface
                border.color: Theme.border; border.width: 1
                Column {
                    anchors.centerIn: parent; width: parent.width - 48; spacing: Theme.spacingS
                    // The device-share icon in a dotted frame.
                    Item {
                        objectName: "emptySessionsFrame"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 64; height: 64
                        DashedBorderPainter { anchors.fill: parent; radius: 16; dashColor: Theme.borderEmpty; fillColor: Theme.transparent }
                        AppIcon { anchors.centerIn: parent; width: 36; height: 36; name: "deviceShareIcon" }
                    }
                    Text { width: parent.width; horizontalAlignment: Text.AlignHCenter; text: I18n.t("no_devices_yet") + I18n.refresh; font: TextStyles.bold(Theme.fontSubtitle); color: Theme.textPrimary }
                    Text { width: parent.width; horizontalAlignment: Text.AlignHCenter; wrapMode: Text.WordWrap; text: I18n.t("no_devices_description") + I18n.refresh; font: TextStyles.regular(Theme.fontSmall); color: Theme.textTertiary }
                }
            }
            // The sessions: rows that come, leave or change are animated.
            AnimatedRowsList {
                objectName: "sessionsList"
                width: parent.width
                model: controller.sessions
                delegate: AnimatedListRow {
                    id: sessionRow
                    required property var row
                    rowHeight: sessionCard.height + 14
                    Rectangle {
                        id: sessionCard
                        objectName: "sessionRow"
                        width: parent.width; height: sessionColumn.height + 24; radius: 14; color: Theme.surface; border.color: Theme.border
                        function askToRevoke() { controller.askToRevoke(sessionRow.row.id) }
                        Accessible.role: Accessible.Button
                        Accessible.name: sessionRow.row.title
                        Accessible.description: sessionRow.row.subtitle
                        Accessible.onPressAction: askToRevoke()
                        AppIcon { id: deviceIcon; x: 14; y: 14; width: 28; height: 28; name: sessionRow.row.isMobile ? "mobileDeviceIcon" : "desktopDeviceIcon" }
                        Column {
                            id: sessionColumn
                            anchors.left: deviceIcon.right; anchors.leftMargin: 12; anchors.right: parent.right; anchors.rightMargin: 14
                            y: 12; spacing: Theme.spacingXs
                            Row {
                                width: parent.width; spacing: Theme.spacingS
                                Text { textFormat: Text.PlainText; objectName: "sessionTitle"; width: Math.min(implicitWidth, parent.width - revokeBadge.width - 8); text: sessionRow.row.title; elide: Text.ElideRight; font: TextStyles.bold(Theme.fontBodyLarge); color: Theme.textPrimary }
                                Rectangle {
                                    id: revokeBadge
                                    width: revokeText.implicitWidth + 16; height: 22; radius: 11; color: Theme.transparent; border.color: Theme.dangerText
                                    Text { id: revokeText; anchors.centerIn: parent; text: I18n.t("revoke") + I18n.refresh; font: TextStyles.medium(11); color: Theme.dangerText }
                                }
                            }
                            Text { textFormat: Text.PlainText; objectName: "sessionSubtitle"; width: parent.width; text: sessionRow.row.subtitle; elide: Text.ElideRight; font: TextStyles.regular(Theme.fontSmall); color: Theme.textTertiary }
                            Rectangle {
                                visible: sessionRow.row.authLabelKey.length > 0
                                width: authText.implicitWidth + 14; height: 22; radius: 6; color: Theme.surfaceMuted
                                Text { id: authText; textFormat: Text.PlainText; anchors.centerIn: parent; text: I18n.t(sessionRow.row.authLabelKey) + I18n.refresh; font: TextStyles.medium(11); color: Theme.textSecondary }
                            }
                        }
                        MouseArea { anchors.fill: parent; onClicked: sessionCard.askToRevoke() }
                    }
                }
            }
        }
    }

    // Busy overlay
    Rectangle {
        visible: page.busy
        anchors.fill: parent; color: Theme.veilLight
        BusyIndicator { anchors.centerIn: parent; running: parent.visible }
        MouseArea { anchors.fill: parent }
    }
}
