import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Account
// The wide layout's organisation row: a header with the number found, a field showing the
// selected organisation, and the list that a tap on the field opens.
Column {
    id: field
    objectName: "desktopOrganizationField"
    property var controller
    // Whether the list is open (read only: the field and the drop-down open and close it).
    property bool open: false
    // While a press would not reach it, the row opens nothing and is not offered to assistive
    // tools.
    property bool pressable: true
    width: parent ? parent.width : 360
    spacing: Theme.spacingS
    z: 10

    Item {
        width: field.width; height: 20
        Text { text: I18n.t("organization") + I18n.refresh; font: TextStyles.medium(Theme.fontBody); color: Theme.textSecondary }
        Text { textFormat: Text.PlainText; objectName: "organizationsCount"; anchors.right: parent.right; text: field.controller.organizationsCountText + I18n.refresh; font: TextStyles.regular(Theme.fontCaption); color: Theme.textMuted }
    }
    // The closed field is this row's own drawing; the list under it is the account's organisation
    // drop-down over the same rows, with the typed address as its note on organisations missing.
    OrganizationDropdown {
        id: dropdown
        width: field.width
        options: VariantRowsModel { key: "id"; rows: field.controller.organizations }
        email: field.controller.emailText
        alignRight: false
        onOpenChanged: field.open = dropdown.open
        onChosen: function(index) { field.controller.pickOrganization(index) }
        anchorComponent: Rectangle {
            id: closed
            objectName: "organizationFieldBox"
            width: field.width; height: 52; radius: Theme.radiusL; color: Theme.surface
            border.width: dropdown.open ? 2 : 1
            border.color: dropdown.open ? Theme.accentBright : Theme.borderField
            Accessible.role: Accessible.ComboBox
            Accessible.name: I18n.t("organization") + I18n.refresh
            Accessible.description: field.controller.selectedIndex >= 0 ? field.controller.selectedName : ""
            Accessible.ignored: !field.pressable
            Accessible.onPressAction: if (field.pressable) dropdown.toggle()
            Rectangle { visible: dropdown.open; anchors.fill: parent; anchors.margins: -4; radius: 20; color: Theme.transparent; border.width: 3; border.color: Theme.focus }
            Row {
                x: 12; anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 24; spacing: Theme.spacingSm
                OrganizationLogo {
                    objectName: "organizationFieldLogo"
                    visible: field.controller.selectedIndex >= 0
                    anchors.verticalCenter: parent.verticalCenter
                    item: field.controller.selectedIndex >= 0 ? field.controller.organizations[field.controller.selectedIndex] : ({})
                    logoWidth: 40; logoHeight: 24; radius: 7; initialsSize: 12
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "organizationFieldName"
                    width: parent.width - 40 - 10 - domain.width - 10 - 16 - 10
                    text: field.controller.selectedIndex >= 0 ? field.controller.selectedName : I18n.t("choose_organization") + I18n.refresh
                    color: field.controller.selectedIndex >= 0 ? Theme.textPrimary : Theme.placeholder
                    font: TextStyles.medium(Theme.fontBody); elide: Text.ElideRight; maximumLineCount: 1
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    id: domain
                    textFormat: Text.PlainText
                    objectName: "organizationFieldDomain"
                    visible: field.controller.selectedIndex >= 0
                    width: Math.min(implicitWidth, 170)
                    text: field.controller.domainName; elide: Text.ElideRight; color: Theme.textMuted; font: TextStyles.regular(Theme.fontCaption)
                    anchors.verticalCenter: parent.verticalCenter
                }
                AppIcon { name: dropdown.open ? "chevronUp" : "chevronDown"; width: 16; height: 16; color: Theme.textMuted; anchors.verticalCenter: parent.verticalCenter }
            }
            MouseArea { objectName: "organizationFieldTap"; anchors.fill: parent; enabled: field.pressable; cursorShape: Qt.PointingHandCursor; onClicked: dropdown.toggle() }
        }
    }
}
