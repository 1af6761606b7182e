import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Account
// The wide layout's organisation row: a header with the number found, a field showing the
// selected organisation, and the list that a tap on the field opens.
Column {
    id: field
    objectName: "desktopOrganizationField"
    property var controller
    property bool open: false
    // While a press would not reach it, the row opens nothing and is not offered to assistive
    // tools.
    property bool pressable: true
    onOpenChanged: open ? panel.open() : panel.close()
    width: parent ? parent.width : 360
    spacing: Theme.spacingS
    z: 10

    Item {
        width: field.width; height: 20
        Text { text: I18n.t("organization") + I18n.refresh; font: TextStyles.medium(Theme.fontBody); color: Theme.textSecondary }
        Text { textFormat: Text.PlainText; objectName: "organizationsCount"; anchors.right: parent.right; text: field.controller.organizationsCountText + I18n.refresh; font: TextStyles.regular(Theme.fontCaption); color: Theme.textMuted }
    }
    Rectangle {
        id: closed
        objectName: "organizationFieldBox"
        width: field.width; height: 52; radius: Theme.radiusL; color: Theme.surface
        border.width: field.open ? 2 : 1
        border.color: field.open ? Theme.accentBright : Theme.borderField
        Accessible.role: Accessible.ComboBox
        Accessible.name: I18n.t("organization") + I18n.refresh
        Accessible.description: field.controller.selectedIndex >= 0 ? field.controller.selectedName : ""
        Accessible.ignored: !field.pressable
        Accessible.onPressAction: if (field.pressable) field.open = !field.open
        Rectangle { visible: field.open; anchors.fill: parent; anchors.margins: -4; radius: 20; color: Theme.transparent; border.width: 3; border.color: Theme.focus }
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
            AppIcon { name: field.open ? "chevronUp" : "chevronDown"; width: 16; height: 16; color: Theme.textMuted; anchors.verticalCenter: parent.verticalCenter }
        }
        MouseArea { objectName: "organizationFieldTap"; anchors.fill: parent; enabled: field.pressable; cursorShape: Qt.PointingHandCursor; onClicked: field.open = !field.open }

        // The list: closed by Escape or a press outside it.
        Popup {
            id: panel
            y: closed.height + 8
            width: field.width; height: Math.min(280, list.height + 16)
            padding: 0
            focus: true
            closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
            onClosed: field.open = false
            background: Rectangle { radius: 14; color: Theme.surface; border.color: Theme.borderField }
            contentItem: Item {
            objectName: "organizationList"
            clip: true
            Column {
                id: list
                x: 8; y: 8; width: parent.width - 16
                Repeater {
                    model: field.controller.organizations
                    delegate: Rectangle {
                        objectName: "organizationOption_" + index
                        width: list.width; height: 40; radius: 10
                        color: modelData.selected ? Theme.selected : (optionMouse.containsMouse ? Theme.backgroundAlt : Theme.transparent)
                        Accessible.role: Accessible.RadioButton
                        Accessible.name: modelData.title
                        Accessible.description: modelData.domainName
                        Accessible.checkable: true
                        Accessible.checked: modelData.selected === true
                        Accessible.onPressAction: { field.open = false; field.controller.pickOrganization(index) }
                        Text { textFormat: Text.PlainText; x: 12; anchors.verticalCenter: parent.verticalCenter; text: modelData.title; font: TextStyles.medium(Theme.fontBody); color: Theme.textPrimary }
                        Text { textFormat: Text.PlainText; anchors.right: parent.right; anchors.rightMargin: 12; anchors.verticalCenter: parent.verticalCenter; text: modelData.domainName; font: TextStyles.regular(Theme.fontCaption); color: Theme.textMuted }
                        MouseArea { id: optionMouse; anchors.fill: parent; hoverEnabled: true; onClicked: { field.open = false; field.controller.pickOrganization(index) } }
                    }
                }
                Text {
                    visible: field.controller.emailText.length > 0
                    width: list.width; topPadding: 8; wrapMode: Text.Wrap; textFormat: Text.StyledText
                    text: I18n.t("organization_not_listed").replace("{email}", "<b>" + field.controller.emailText + "</b>") + I18n.refresh
                    font: TextStyles.regular(Theme.fontCaption); color: Theme.textSubtle
                }
            }
            }
        }
    }
}
