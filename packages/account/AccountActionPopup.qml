import QtQuick
import Tarvo.UiKit
import Tarvo.Desktop
// The account pages' yes-or-no question (for example switching to the organisation a link
// belongs to): closes with true when confirmed; cancelling calls `cancel` first.
ActionPopup {
    objectName: "accountActionPopup"
    property QtObject cancel: null
    onCancelled: if (cancel) cancel.call()
    confirmAction: function() {
        Router.pop(true)
        return { then: function() {} }
    }
}
