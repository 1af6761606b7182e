import QtQuick
import Tarvo
import Tarvo.Shared 1.0

// Offers to switch to the organisation a link belongs to; closes with true when confirmed.
ActionPopup {
    objectName: "otherOrganizationPopup"
    confirmTextKey: "change"
    confirmAction: function() {
        Router.pop(true)
        return { then: function() {} }
    }
}
