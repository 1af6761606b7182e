import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Relationship
// A contact's CRM leads, one card each (lead name, who is responsible and their phone, then the
// opportunities, whose "view all" opens the lead's details); with no lead, the empty block whose
// button runs `onReload`.
Column {
    id: crm
    property var leads: []
    property var onReload: null
    spacing: 8

    component InfoRow: Row {
        property string labelKey
        property string value
        spacing: 6
        Text { textFormat: Text.PlainText; text: I18n.t(labelKey) + ":" + I18n.refresh; font: TextStyles.regular(Theme.fontSmall); color: Theme.textSecondary }
        Text {
            textFormat: Text.PlainText
            text: value.length > 0 ? value : I18n.t("not_available_key") + I18n.refresh
            opacity: value.length > 0 ? 1 : 0.5
            font: TextStyles.medium(Theme.fontBody); color: Theme.textInk
        }
    }

    EmptyDataWidget {
        objectName: "crmLeadsEmpty"
        visible: crm.leads.length === 0
        width: crm.width
        text: "empty_leads"; buttonText: "reload"
        buttonAction: function() { if (crm.onReload) crm.onReload() }
    }
    Repeater {
        model: crm.leads
        delegate: Rectangle {
            required property var modelData
            required property int index
            objectName: "crmLead" + index
            width: crm.width; height: card.height + 24; radius: Theme.radiusM; color: Theme.surfaceAlt
            Column {
                id: card
                x: 12; y: 12; width: parent.width - 24
                spacing: 4
                InfoRow { visible: modelData.leadName.length > 0; labelKey: "lead_name"; value: modelData.leadName }
                InfoRow { visible: modelData.ownerName.length > 0; labelKey: "responsive"; value: modelData.ownerName }
                InfoRow { labelKey: "responsive_contact"; value: modelData.phoneNumber }
                Row {
                    spacing: 8
                    Text { anchors.verticalCenter: parent.verticalCenter; text: I18n.t("opportunities") + I18n.refresh; font: TextStyles.bold(Theme.fontBody); color: Theme.textInk }
                    ButtonWidget {
                        objectName: "crmLeadViewAll" + index
                        visible: modelData.opportunities.length > 0
                        mainAxisSize: "min"; buttonHeight: 28; fontSize: 13
                        text: I18n.ta("view_all_args", [modelData.opportunities.length]) + I18n.refresh
                        backgroundColor: Theme.transparent; borderColor: Theme.borderChip; textColor: Theme.textInk
                        onPressed: NetworkingPopup.openLeadDetails(modelData)
                    }
                    Text {
                        visible: modelData.opportunities.length === 0
                        anchors.verticalCenter: parent.verticalCenter
                        text: I18n.t("not_available_key") + I18n.refresh; opacity: 0.5
                        font: TextStyles.medium(Theme.fontBody); color: Theme.textInk
                    }
                }
            }
        }
    }
}
