import QtQuick
import Tarvo.UiKit
import Tarvo.Desktop
// A question the member confirms or cancels; closes with true when confirmed.
ConfirmPopup {
    objectName: "crmConfirm"
    iconName: "warning"
    onConfirmed: Router.pop(true)
}
