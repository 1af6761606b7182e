import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
import Tarvo.Account
// The member's account settings: the member card and one card of five rows. As a dialog the header
// has the title at the left and a close button; as a page a back button and the centred title.
Rectangle {
    id: page
    objectName: "superSettingsPage"
    property bool asDialog: false
    property string routeName
    property bool inDesktopDialog: false
    width: parent ? parent.width : 520
    height: parent ? parent.height : 640
    color: Theme.backgroundAlt
    radius: asDialog ? 16 : 0
    clip: true

    SuperSettingsController { id: controller }
    Component.onCompleted: controller.startPage()
    Component.onDestruction: controller.closePage()

    readonly property string fullName: CurrentUser.fullName
    readonly property string initials: {
        var parts = [CurrentUser.firstName, CurrentUser.lastName].filter(function(p) { return p && p.length > 0 })
        return parts.map(function(p) { return p.charAt(0).toUpperCase() }).join("")
    }

    // Header
    Item {
        id: header
        width: parent.width; height: 60
        SimpleNavBar {
            visible: !page.asDialog
            titleKey: "settings"
            backgroundColorNavBar: Theme.backgroundAlt
        }
        Text {
            objectName: "settingsDialogTitle"
            visible: page.asDialog
            x: 20; anchors.verticalCenter: parent.verticalCenter
            text: I18n.t("settings") + I18n.refresh
            font: TextStyles.bold(Theme.fontHeading); color: Theme.textPrimary
        }
        Rectangle {
            objectName: "settingsClose"
            visible: page.asDialog
            anchors.right: parent.right; anchors.rightMargin: 16; anchors.verticalCenter: parent.verticalCenter
            width: 32; height: 32; radius: 16; color: closeArea.containsMouse ? Theme.neutral : Theme.transparent
            Accessible.role: Accessible.Button
            Accessible.name: I18n.t("close") + I18n.refresh
            Accessible.onPressAction: Router.pop()
            AppIcon { anchors.centerIn: parent; width: 18; height: 18; name: "closeThin"; color: Theme.textSecondary }
            ToolTip.visible: closeArea.containsMouse; ToolTip.text: I18n.t("close") + I18n.refresh
            MouseArea { id: closeArea; anchors.fill: parent; hoverEnabled: true; onClicked: Router.pop() }
        }
    }

    Flickable {
        id: list
        y: header.height
        width: parent.width; height: parent.height - header.height
        contentHeight: column.height + 24
        boundsBehavior: Flickable.DragAndOvershootBounds
        clip: true
        Column {
            id: column
            x: 16; width: list.width - 32
            spacing: 14

            // Member card
            Rectangle {
                objectName: "memberCard"
                width: parent.width; height: 76; radius: Theme.radiusL; color: Theme.surface; border.color: Theme.border
                // The photo cut to its circle over the initials, which show while it loads and
                // where it cannot be loaded.
                Item {
                    id: avatar
                    objectName: "memberAvatar"
                    x: 16; anchors.verticalCenter: parent.verticalCenter
                    width: 44; height: 44
                    Rectangle {
                        anchors.fill: parent
                        radius: width / 2
                        visible: !photo.ready
                        color: page.asDialog ? Theme.avatarViolet : FormKit.colorForString(page.fullName)
                        Text {
                            textFormat: Text.PlainText
                            objectName: "memberInitials"
                            anchors.centerIn: parent
                            text: page.asDialog ? page.initials : FormKit.initials(page.fullName)
                            color: Theme.textOnAccent; font: TextStyles.bold(Theme.fontSubtitle)
                        }
                    }
                    RoundPhoto {
                        id: photo
                        objectName: "memberPhoto"
                        anchors.fill: parent
                        address: CurrentUser.photoUrl
                    }
                }
                Column {
                    anchors.left: avatar.right; anchors.leftMargin: 12
                    anchors.right: jobPill.visible ? jobPill.left : parent.right; anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    Text { textFormat: Text.PlainText; objectName: "memberName"; width: parent.width; text: page.fullName; elide: Text.ElideRight; font: TextStyles.bold(Theme.fontSubtitle); color: Theme.textPrimary }
                    Text { textFormat: Text.PlainText; objectName: "memberEmail"; width: parent.width; text: CurrentUser.email; elide: Text.ElideRight; font: TextStyles.regular(Theme.fontSmall); color: Theme.textTertiary }
                }
                Rectangle {
                    id: jobPill
                    objectName: "memberJob"
                    visible: CurrentUser.jobTitle.length > 0
                    anchors.right: parent.right; anchors.rightMargin: 16; anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(jobText.implicitWidth + 20, 140); height: 26; radius: 13; color: Theme.surfaceMuted
                    Text { id: jobText; textFormat: Text.PlainText; anchors.centerIn: parent; width: parent.width - 20; horizontalAlignment: Text.AlignHCenter; text: CurrentUser.jobTitle; elide: Text.ElideRight; font: TextStyles.medium(Theme.fontCaption); color: Theme.textSecondary }
                }
            }

            // The rows
            Rectangle {
                objectName: "settingsCard"
                width: parent.width; height: rows.height; radius: Theme.radiusL; color: Theme.surface; border.color: Theme.border; clip: true
                Column {
                    id: rows
                    width: parent.width
                    Repeater {
                        model: VariantRowsModel { key: "titleKey"; rows: controller.rows }
                        delegate: Item {
                            id: settingRow
                            objectName: "settingsRow_" + settingRow.rowData.titleKey
                            required property var row
                            required property int index
                            readonly property var rowData: row
                            readonly property bool inPlaceWorkspace: page.asDialog && settingRow.rowData.workspace
                            width: rows.width; height: 56
                            // The dialog's in-place workspace row is a dropdown, not a button: its parts stand alone.
                            Accessible.role: Accessible.Button
                            Accessible.name: I18n.t(settingRow.rowData.titleKey) + I18n.refresh
                            Accessible.description: settingRow.rowData.value
                            Accessible.ignored: settingRow.inPlaceWorkspace
                            Accessible.onPressAction: if (!settingRow.inPlaceWorkspace) controller.tapRow(settingRow.rowData.type)
                            Loader {
                                anchors.fill: parent
                                active: !settingRow.inPlaceWorkspace
                                sourceComponent: rowVisual
                                property var rowData: settingRow.rowData
                                property bool showChevron: settingRow.rowData.chevron
                            }
                            MouseArea { anchors.fill: parent; enabled: !settingRow.inPlaceWorkspace; onClicked: controller.tapRow(settingRow.rowData.type) }
                            Loader {
                                anchors.fill: parent
                                active: settingRow.inPlaceWorkspace
                                sourceComponent: WorkspaceDropdownRow {
                                    width: settingRow.width
                                    accessibleName: I18n.t(settingRow.rowData.titleKey) + I18n.refresh
                                    accessibleDescription: settingRow.rowData.value
                                    rowComponent: Loader {
                                        sourceComponent: rowVisual
                                        property var rowData: settingRow.rowData
                                        property bool showChevron: false
                                    }
                                }
                            }
                            Rectangle { visible: index < controller.rows.length - 1; x: 16; anchors.bottom: parent.bottom; width: parent.width - 32; height: 1; color: Theme.dividerRow }
                        }
                    }
                }
            }

            Text {
                textFormat: Text.PlainText
                objectName: "settingsVersion"
                Accessible.role: Accessible.StaticText; Accessible.name: text
                visible: MainEntry.appVersion.length > 0
                width: parent.width; horizontalAlignment: Text.AlignHCenter
                text: I18n.ta("version_key", [MainEntry.appVersion]) + I18n.refresh
                font: TextStyles.regular(Theme.fontCaption); color: Theme.textMuted
            }
        }
    }

    // One row as drawn: icon, title, value and (unless told otherwise) a chevron.
    Component {
        id: rowVisual
        Item {
            width: parent ? parent.width : 0; height: 56
            AppIcon { id: rowIcon; x: 16; anchors.verticalCenter: parent.verticalCenter; width: 22; height: 22; name: rowData.icon }
            Text {
                textFormat: Text.PlainText
                objectName: "settingsRowTitle"
                anchors.left: rowIcon.right; anchors.leftMargin: 12; anchors.verticalCenter: parent.verticalCenter
                anchors.right: valueText.left; anchors.rightMargin: 8
                text: I18n.t(rowData.titleKey) + I18n.refresh
                elide: Text.ElideRight; maximumLineCount: 1
                font: TextStyles.medium(Theme.fontBodyLarge); color: rowData.signOut ? Theme.dangerText : Theme.textPrimary
            }
            Text {
                id: valueText
                textFormat: Text.PlainText
                objectName: "settingsRowValue"
                visible: rowData.value.length > 0
                anchors.right: parent.right; anchors.rightMargin: 40
                anchors.verticalCenter: parent.verticalCenter
                width: visible ? Math.min(implicitWidth, 140) : 0
                text: rowData.value; elide: Text.ElideRight; maximumLineCount: 1
                font: TextStyles.regular(Theme.fontBody); color: Theme.textTertiary
            }
            AppIcon {
                objectName: "settingsRowChevron"
                visible: showChevron
                anchors.right: parent.right; anchors.rightMargin: 16; anchors.verticalCenter: parent.verticalCenter
                width: 16; height: 16; name: "chevronRightThin"; color: Theme.textMuted
            }
        }
    }
}
