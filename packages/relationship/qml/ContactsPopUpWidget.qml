import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Relationship
// The contact picker: the search field on top, then every contact in an A-Z list with its letter
// index, or with `fromCrm` the CRM contacts newest first (pull down to refresh). A tap leads to the
// contact's relationship, a CRM contact's leads, or the form filled with the contact.
Item {
    id: picker
    objectName: "contactsPicker"
    property bool fromCrm: false
    property ContactsPopUpController controller: ContactsPopUpController { fromCrm: picker.fromCrm }
    implicitHeight: ScreenUtil.h(620)

    component PickerRow: ContactRowWidget {
        property var modelData: ({})
        property int index: 0
        objectName: "pickerRow" + index
        contact: modelData
        actionType: modelData.actionType || 0
        onTap: function() { picker.controller.tapRow(index) }
    }

    SearchWidget {
        id: searchField
        x: ScreenUtil.w(16); width: picker.width - 2 * x
        y: ScreenUtil.h(8)
        showAdd: !picker.fromCrm
        onSearch: function(text) { picker.controller.search(text) }
        onClear: function() { picker.controller.clearSearch() }
    }

    Item {
        anchors.top: searchField.bottom; anchors.topMargin: ScreenUtil.h(12)
        anchors.bottom: parent.bottom
        width: picker.width

        EmptyDataWidget {
            objectName: "pickerEmpty"
            visible: !picker.fromCrm && picker.controller.empty
            anchors.centerIn: parent; width: parent.width - ScreenUtil.w(48)
            text: "empty_contacts"
        }
        SortedListWidget {
            objectName: "pickerAzList"
            visible: !picker.fromCrm && !picker.controller.empty
            anchors.fill: parent
            // Each list holds rows only while it is the one shown, so row names stay unique.
            model: picker.fromCrm ? null : picker.controller.rowModel
            letters: picker.fromCrm ? [] : picker.controller.letters
            // A row is inset 36 on the left and 48 on the right, with 12 above and below.
            rowDelegate: Component {
                Item {
                    id: azEntry
                    property var modelData: ({})
                    property int index: 0
                    height: azRow.implicitHeight + 24
                    PickerRow {
                        id: azRow
                        x: 36; y: 12; width: azEntry.width - 36 - 48
                        modelData: azEntry.modelData; index: azEntry.index
                    }
                }
            }
        }
        ListView {
            id: crmList
            objectName: "pickerCrmList"
            visible: picker.fromCrm
            anchors.fill: parent; anchors.margins: ScreenUtil.w(24)
            clip: true
            model: picker.fromCrm ? picker.controller.rowModel : null
            delegate: Item {
                id: crmEntry
                objectName: "pickerCrmEntry"
                required property var row
                required property int index
                width: crmList.width; height: crmRow.implicitHeight + ScreenUtil.h(16)
                PickerRow { id: crmRow; y: ScreenUtil.h(8); width: parent.width; modelData: crmEntry.row; index: crmEntry.index }
            }
            // Pulled, the CRM contacts are fetched again and the header says "refreshing" until
            // they are in. Every cached CRM contact is listed at once, so the end of the list has
            // no further page to bring.
            PullToRefresh { flickable: crmList; busy: picker.controller.refreshing; onRefresh: picker.controller.refresh() }
            footer: LoadMoreFooter {
                objectName: "pickerCrmFooter"
                width: crmList.width
                list: crmList
                onLoadMore: { picker.controller.loadMore(); loadState = "noMore" }
            }
        }
    }

    LoadingIndicatorWidget {
        objectName: "pickerBusy"
        visible: picker.controller.busy
        anchors.centerIn: parent; radius: 15
    }
}
