import QtQuick
import Tarvo.UiKit
import Tarvo.Desktop
// Offers to switch to the organisation a link belongs to; closes with true when confirmed.
ActionPopup {
    objectName: "otherOrganizationPopup"
    confirmTextKey: "change"
    confirmAction: function() {
        Router.pop(true)
        return { then: function() {} }
    }
}
