import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Relationship
// The contacts of one CRM lead (`kind` 0) or opportunity (`kind` 1); a tap opens the form filled
// with that contact, and this sheet stays.
Item {
    id: sheet
    objectName: "relatedContacts"
    property var recordId
    property int kind: 0
    property RelatedContactsController controller: RelatedContactsController {}
    implicitHeight: Math.max(ScreenUtil.h(220), (Window.window ? Window.window.height : 800) / 4 + ScreenUtil.h(24))
    Component.onCompleted: Qt.callLater(function() { sheet.controller.initItems(sheet.recordId, sheet.kind) })

    EmptyDataWidget {
        objectName: "relatedContactsEmpty"
        visible: sheet.controller.contacts.length === 0 && !sheet.controller.loadingState
        anchors.centerIn: parent; width: parent.width
        text: "empty_related_contacts"
    }
    ListView {
        id: list
        objectName: "relatedContactsList"
        x: ScreenUtil.w(12); width: sheet.width - x; height: sheet.implicitHeight - ScreenUtil.h(24)
        clip: true
        model: VariantRowsModel { key: "key"; rows: sheet.controller.contacts }
        delegate: Item {
            required property var row
            required property int index
            width: list.width; height: contactRow.implicitHeight + ScreenUtil.h(16)
            ContactRowWidget {
                id: contactRow
                objectName: "relatedContact" + index
                y: ScreenUtil.h(8); width: parent.width
                contact: row
                actionType: 3
                onTap: function() { sheet.controller.tapContact(index) }
            }
        }
    }
    LoadingIndicatorWidget {
        visible: sheet.controller.loadingState
        anchors.centerIn: parent; radius: 15
    }
}
