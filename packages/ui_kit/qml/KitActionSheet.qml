import QtQuick
import Tarvo.UiKit
import Tarvo.Desktop
// The kit's yes-or-no question in the standard sheet frame: a close icon and a divider but no
// title, centred texts, and a confirm button in the danger colour that starts `confirm` (a
// PopupAsyncCallback). The sheet stays while it runs, its button busy, and closes when it
// succeeded; after a failure it stays, saying why, for another try.
BaseViewBottomSheet {
    id: frame
    objectName: "kitActionSheet"
    property string title
    property string description
    property string confirmTextKey
    property QtObject confirm: null
    showCancelButton: true
    showDivider: true
    body: Component {
        ActionPopup {
            title: frame.title
            description: frame.description
            confirmTextKey: frame.confirmTextKey
            confirmButtonColor: Theme.danger
            confirmBusy: frame.confirm !== null && frame.confirm.running
            failureText: frame.confirm !== null ? frame.confirm.failure : ""
            // A promise-like answer: the popup leaves the closing to the sheet, which closes on
            // success only.
            confirmAction: function() {
                if (frame.confirm) frame.confirm.start()
                return { then: function() {} }
            }
        }
    }
    Connections {
        target: frame.confirm
        ignoreUnknownSignals: true
        function onSucceeded() { Router.pop() }
    }
}
