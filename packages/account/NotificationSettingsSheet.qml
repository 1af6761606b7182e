import QtQuick
import QtQuick.Window
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
import Tarvo.Account
// The chat application's kinds of notification, each with a switch for its category. The sheet
// has its own controller, made when it opens and closed with it, so every opening loads afresh.
Item {
    id: sheet
    objectName: "notificationSettingsSheet"
    property string routeName
    property bool inDesktopDialog: false
    // Never taller than the window less 8 units, so the sheet's top always shows.
    readonly property real naturalHeight: top.height + body.contentHeight
    readonly property real maxHeight: Window.window ? Window.window.height - 8 : naturalHeight
    width: parent ? parent.width : 460
    implicitHeight: Math.min(naturalHeight, maxHeight)

    NotificationSettingsController { id: controller }
    Component.onCompleted: controller.startPage()
    Component.onDestruction: controller.closePage()

    Column {
        id: top
        width: parent.width
        Item {
            visible: !sheet.inDesktopDialog
            width: parent.width; height: visible ? 17 : 0
            Rectangle {
                objectName: "notificationSettingsHandle"
                anchors.horizontalCenter: parent.horizontalCenter; y: 12
                width: 100; height: 5; radius: 2.5; color: Theme.borderStrong
            }
        }
        Item {
            width: parent.width; height: 48
            Text {
                x: 16; anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 32 - closeButton.width - 8; elide: Text.ElideRight
                text: I18n.t("notifications") + I18n.refresh
                font: TextStyles.bold(Theme.fontTitle); color: Theme.textPrimary
            }
            Rectangle {
                id: closeButton
                objectName: "notificationSettingsClose"
                anchors.right: parent.right; anchors.rightMargin: 16; anchors.verticalCenter: parent.verticalCenter
                width: 32; height: 32; radius: 16; color: Theme.surfaceMuted
                Accessible.role: Accessible.Button
                Accessible.name: I18n.t("close") + I18n.refresh
                Accessible.onPressAction: Router.pop()
                AppIcon { anchors.centerIn: parent; width: 16; height: 16; name: "closeThin"; color: Theme.textSecondary }
                MouseArea { anchors.fill: parent; onClicked: Router.pop() }
            }
        }
    }

    Item {
        id: body
        readonly property real contentHeight: controller.loading ? 64 : (controller.templates.length === 0 ? 0 : list.implicitHeight + 24)
        anchors.top: top.bottom; width: parent.width; height: sheet.height - top.height

        LoadingIndicatorWidget {
            objectName: "notificationSettingsLoading"
            visible: controller.loading
            anchors.horizontalCenter: parent.horizontalCenter; y: 20
        }

        Flickable {
            objectName: "notificationSettingsList"
            visible: !controller.loading && controller.templates.length > 0
            anchors.fill: parent
            contentHeight: list.implicitHeight + 24
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: list
                x: 16; y: 8; width: parent.width - 32; spacing: Theme.spacingS
                Text {
                    objectName: "notificationSettingsSection"
                    text: I18n.t("chat") + I18n.refresh
                    font: TextStyles.medium(Theme.fontSmall); color: Theme.textMuted
                }
                Rectangle {
                    width: parent.width; height: rows.implicitHeight
                    radius: Theme.radiusL; color: Theme.surface; border.width: 1; border.color: Theme.border
                    Column {
                        id: rows
                        width: parent.width
                        Repeater {
                            // A new list rebuilds the rows, so each switch shows the current value.
                            model: controller.templates
                            delegate: Item {
                                id: row
                                objectName: "notificationTemplateRow"
                                required property var modelData
                                required property int index
                                width: rows.width; height: texts.implicitHeight + 24
                                Column {
                                    id: texts
                                    x: 14; anchors.verticalCenter: parent.verticalCenter
                                    width: parent.width - 28 - switcher.width - 12; spacing: 2
                                    Text {
                                        textFormat: Text.PlainText
                                        objectName: "notificationTemplateName"
                                        width: parent.width; wrapMode: Text.WordWrap
                                        text: row.modelData.name
                                        font: TextStyles.medium(Theme.fontBodyLarge); color: Theme.textPrimary
                                    }
                                    Text {
                                        textFormat: Text.PlainText
                                        objectName: "notificationTemplateDescription"
                                        visible: row.modelData.description.length > 0
                                        width: parent.width; wrapMode: Text.WordWrap
                                        text: row.modelData.description
                                        font: TextStyles.regular(Theme.fontSmall); color: Theme.textSecondary
                                    }
                                }
                                SwitcherWidget {
                                    id: switcher
                                    objectName: "notificationTemplateSwitch"
                                    anchors.right: parent.right; anchors.rightMargin: 14; anchors.verticalCenter: parent.verticalCenter
                                    value: row.modelData.enabled
                                    Accessible.name: row.modelData.name
                                    onChanged: function(v) { controller.setEnabled(row.modelData.id, v) }
                                }
                                Rectangle {
                                    objectName: "notificationTemplateDivider"
                                    visible: row.index < controller.templates.length - 1
                                    x: 14; anchors.bottom: parent.bottom
                                    width: parent.width - 28; height: 1; color: Theme.divider
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
