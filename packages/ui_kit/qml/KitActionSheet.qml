import QtQuick
import Tarvo.UiKit
import Tarvo.Desktop
// The one yes-or-no question sheet: the question (`ActionPopup`) in the standard sheet frame, with
// its close icon and a divider when `closeIcon` is set, never a title. It closes with true on
// confirm and false on "cancel". With a `confirm` (a PopupAsyncCallback) confirming starts it and
// the sheet stays while it runs, its button busy, closing when it succeeded; after a failure it
// stays, saying why, for another try. On success it closes itself by its route's name, in the window
// that shows it: its caller closes what the caller opened, once the question has gone.
BaseViewBottomSheet {
    id: frame
    objectName: "kitActionSheet"
    property string title
    property string description
    property string confirmTextKey
    property string iconName
    property url iconAnimation
    property bool danger: false
    property color confirmButtonColor: Theme.transparent
    property bool closeIcon: false
    property QtObject confirm: null
    showCancelButton: closeIcon
    showDivider: closeIcon
    body: Component {
        ActionPopup {
            title: frame.title
            description: frame.description
            confirmTextKey: frame.confirmTextKey
            iconName: frame.iconName
            iconAnimation: frame.iconAnimation
            confirmButtonColor: frame.danger ? Theme.danger : frame.confirmButtonColor
            confirmBusy: frame.confirm !== null && frame.confirm.running
            failureText: frame.confirm !== null ? frame.confirm.failure : ""
            // A promise-like answer that never settles: the sheet closes itself on success only.
            confirmAction: frame.confirm === null ? null : function() {
                frame.confirm.start()
                return { then: function() {} }
            }
        }
    }
    Connections {
        target: frame.confirm
        ignoreUnknownSignals: true
        function onSucceeded() { Router.closeRoute(frame.routeName, true) }
    }
}
