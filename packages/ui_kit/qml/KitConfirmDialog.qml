import QtQuick
import Tarvo.UiKit
// The shared confirmation as the kit's opener shows it: confirming calls `confirm`; closing is
// the caller's.
ConfirmPopup {
    property QtObject confirm: null
    onConfirmed: if (confirm) confirm.call()
}
