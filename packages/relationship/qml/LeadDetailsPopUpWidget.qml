import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Relationship
// A CRM lead's details: its name and phone, its related contacts, then each opportunity (name,
// product, owner, price) with the contacts related to it.
Column {
    id: details
    objectName: "leadDetails"
    property var lead: ({})
    readonly property var opportunities: lead.opportunities || []
    readonly property bool hasId: lead.id !== undefined && lead.id !== null
    spacing: 12
    topPadding: 16; bottomPadding: 24

    component Field: Column {
        property string labelKey
        property string value
        Text { textFormat: Text.PlainText; text: I18n.t(labelKey) + ":" + I18n.refresh; font: TextStyles.regular(Theme.fontSmall); color: Theme.textSecondary }
        Text { textFormat: Text.PlainText; visible: value.length > 0; text: value; font: TextStyles.medium(Theme.fontBody); color: Theme.textInk }
    }
    component RelatedButton: ButtonWidget {
        mainAxisSize: "min"; buttonHeight: 30; fontSize: 13
        backgroundColor: Theme.transparent; borderColor: Theme.borderChip; textColor: Theme.textInk
    }

    Text {
        textFormat: Text.PlainText
        width: details.width; horizontalAlignment: Text.AlignHCenter
        text: I18n.ta("lead_details_args", [details.lead.leadName ? details.lead.leadName : "nom"]) + I18n.refresh
        font: TextStyles.bold(Theme.fontTitle); color: Theme.textInk
    }
    Rectangle {
        x: 16; width: details.width - 32; height: leadCard.height + 24
        radius: Theme.radiusM; color: Theme.surfaceAlt
        Column {
            id: leadCard
            x: 12; y: 12; width: parent.width - 24
            spacing: 8
            Repeater {
                model: [["lead_name", details.lead.leadName || ""], ["contact_data", details.lead.phoneNumber || ""]]
                delegate: Row {
                    required property var modelData
                    spacing: 6
                    Text { textFormat: Text.PlainText; text: I18n.t(modelData[0]) + " :" + I18n.refresh; font: TextStyles.regular(Theme.fontSmall); color: Theme.textSecondary }
                    Text { textFormat: Text.PlainText; text: modelData[1].length > 0 ? modelData[1] : I18n.t("not_available_key") + I18n.refresh; font: TextStyles.medium(Theme.fontBody); color: Theme.textInk }
                }
            }
            Row {
                spacing: 8
                Text { anchors.verticalCenter: parent.verticalCenter; text: I18n.t("related_contacts") + " :" + I18n.refresh; font: TextStyles.regular(Theme.fontSmall); color: Theme.textSecondary }
                RelatedButton {
                    objectName: "leadRelatedContacts"
                    visible: details.hasId
                    text: "view_all"
                    onPressed: NetworkingPopup.openRelatedContacts(details.lead.id, 0)
                }
            }
        }
    }
    Text { x: 16; text: I18n.t("opportunities") + I18n.refresh; font: TextStyles.bold(Theme.fontSubtitle); color: Theme.textInk }
    Repeater {
        model: details.opportunities
        delegate: Rectangle {
            required property var modelData
            required property int index
            x: 16; width: details.width - 32; height: oppCard.height + 24
            radius: Theme.radiusM; color: Theme.surfaceAlt
            Column {
                id: oppCard
                x: 12; y: 12; width: parent.width - 24
                spacing: 8
                Row {
                    width: parent.width
                    Column {
                        width: parent.width / 2; spacing: 6
                        Field { labelKey: "name"; value: modelData.name }
                        Field { labelKey: "product"; value: modelData.product }
                    }
                    Column {
                        width: parent.width / 2; spacing: 6
                        Field { labelKey: "owner"; value: modelData.owner }
                        Field { labelKey: "price"; value: modelData.price }
                    }
                }
                RelatedButton {
                    objectName: "opportunityRelatedContacts" + index
                    visible: modelData.id !== undefined && modelData.id !== null
                    text: "related_contacts"
                    onPressed: NetworkingPopup.openRelatedContacts(modelData.id, 1)
                }
            }
        }
    }
}
