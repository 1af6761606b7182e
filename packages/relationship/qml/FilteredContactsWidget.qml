import QtQuick
import Tarvo.UiKit
// The flat list of search hits: one contact row each, without avatars, with room at the end for the
// keyboard. With no hits it says so and offers to reset the filter (`onReset`).
ListView {
    id: hits
    objectName: "contactsSearchHits"
    property var contacts: []
    property var onReset: null
    // A row was tapped: its place in `contacts`.
    signal tapped(int index)
    clip: true
    model: VariantRowsModel { key: "key"; rows: hits.contacts }
    footer: Item { height: ScreenUtil.h(52) + ScreenUtil.h(60) }
    delegate: ContactRowWidget {
        required property var row
        required property int index
        objectName: "contactsHit" + index
        width: hits.width
        showAvatar: false
        contact: row
        actionType: row.actionType
        onTap: function() { hits.tapped(index) }
    }
    EmptyDataWidget {
        objectName: "contactsNoHits"
        visible: hits.count === 0
        anchors.centerIn: parent
        text: "no_contacts_found"
        iconSize: 18
        color: Theme.textHint
        buttonText: "reset_filter"
        buttonAction: function() { if (hits.onReset) hits.onReset() }
    }
}
