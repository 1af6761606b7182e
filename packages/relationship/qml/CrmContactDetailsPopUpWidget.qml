import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Relationship
// A CRM contact's leads, and "add to contacts": this sheet and the picker under it close, then the
// form opens filled with the contact.
Column {
    id: sheet
    objectName: "crmContactDetails"
    property CrmContactDetailsController controller
    spacing: 16
    bottomPadding: 16
    Component.onDestruction: if (sheet.controller) sheet.controller.release()

    CrmOptionsWidget {
        width: sheet.width
        leads: sheet.controller ? sheet.controller.leads : []
    }
    ButtonWidget {
        objectName: "crmAddToContacts"
        width: sheet.width; buttonHeight: 40
        text: "add_to_contacts"
        onPressed: sheet.controller.addToContacts()
    }
}
