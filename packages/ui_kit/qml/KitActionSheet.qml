import QtQuick
import Tarvo.UiKit
// The kit's yes-or-no question in the standard sheet frame: a close icon and a divider but no
// title, centred texts, and a confirm button in the danger colour that calls `confirm` and
// closes the sheet.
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
            confirmAction: function() { if (frame.confirm) frame.confirm.call() }
        }
    }
}
