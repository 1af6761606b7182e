import QtQuick
import QtQuick.Controls
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Account
// A drop-down of organisations under an anchor: logo, name and domain per option, the selected one
// ticked; with an address, a closing line saying where to ask when an organisation is missing.
Item {
    id: dropdown
    // A model of organisation rows (`OrganizationsController.organizations`).
    property var options: null
    property bool loading: false
    property string email
    property real panelWidth: 0
    property bool alignRight: true
    property Component anchorComponent
    readonly property bool open: panel.opened
    signal chosen(int index)
    width: anchorLoader.width; height: anchorLoader.height

    function toggle() { if (panel.opened) panel.close(); else panel.open() }

    Loader { id: anchorLoader; width: dropdown.width > 0 ? dropdown.width : implicitWidth; sourceComponent: dropdown.anchorComponent }

    Popup {
        id: panel
        objectName: "organizationDropdownPanel"
        y: anchorLoader.height + 8
        width: dropdown.panelWidth > 0 ? dropdown.panelWidth : dropdown.width
        x: dropdown.alignRight ? dropdown.width - width : 0
        padding: 6
        // Holds the keys while open, so Escape closes the list and not what lies under it.
        focus: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
        background: Rectangle { radius: Theme.radiusM; color: Theme.surface; border.color: Theme.border }
        contentItem: Column {
            width: panel.availableWidth
            BusyIndicator { visible: dropdown.loading; running: visible; anchors.horizontalCenter: parent.horizontalCenter }
            ListView {
                id: optionsList
                visible: !dropdown.loading
                width: parent.width
                height: Math.min(contentHeight, 280)
                clip: true
                model: dropdown.loading ? null : dropdown.options
                delegate: Rectangle {
                    id: option
                    objectName: "organizationOption"
                    required property var row
                    required property int index
                    width: optionsList.width; height: 50; radius: Theme.radiusS
                    color: option.row.selected ? Theme.selectedAlt : (optionArea.containsMouse ? Theme.backgroundAlt : Theme.transparent)
                    OrganizationLogo { id: optionLogo; x: 8; anchors.verticalCenter: parent.verticalCenter; item: option.row }
                    Column {
                        anchors.left: optionLogo.right; anchors.leftMargin: 10
                        anchors.right: tick.visible ? tick.left : parent.right; anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        Text { textFormat: Text.PlainText; width: parent.width; text: option.row.title; elide: Text.ElideRight; maximumLineCount: 1; font: option.row.selected ? TextStyles.bold(Theme.fontBody) : TextStyles.medium(Theme.fontBody); color: Theme.textPrimary }
                        Text { textFormat: Text.PlainText; width: parent.width; text: option.row.domainName; elide: Text.ElideRight; maximumLineCount: 1; font: TextStyles.regular(Theme.fontCaption); color: Theme.textTertiary }
                    }
                    AppIcon { id: tick; objectName: "organizationOptionTick"; visible: option.row.selected; anchors.right: parent.right; anchors.rightMargin: 12; anchors.verticalCenter: parent.verticalCenter; width: 18; height: 18; name: "expandedCheckmark"; color: Theme.accent }
                    function choose() { panel.close(); dropdown.chosen(option.index) }
                    Accessible.role: Accessible.ListItem
                    Accessible.name: option.row.title
                    Accessible.description: option.row.domainName
                    Accessible.selectable: true
                    Accessible.selected: option.row.selected
                    Accessible.onPressAction: choose()
                    MouseArea { id: optionArea; anchors.fill: parent; hoverEnabled: true; onClicked: parent.choose() }
                }
            }
            Rectangle { visible: dropdown.email.length > 0; width: parent.width; height: 1; color: Theme.dividerRow }
            Text {
                objectName: "organizationNotListed"
                visible: dropdown.email.length > 0
                width: parent.width; wrapMode: Text.WordWrap; padding: 8
                textFormat: Text.StyledText
                readonly property string template: I18n.t("organization_not_listed") + I18n.refresh
                readonly property string bold: "<b>" + dropdown.email.replace(/&/g, "&amp;").replace(/</g, "&lt;") + "</b>"
                text: template.indexOf("{}") >= 0 ? template.replace("{}", bold) : template + " " + bold
                font: TextStyles.regular(Theme.fontCaption); color: Theme.textTertiary
            }
        }
    }
}
