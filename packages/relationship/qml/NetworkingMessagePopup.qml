import QtQuick
import Tarvo.UiKit
// The mini-app's message popup: the shared one, whose button (or "yes" of the pair) tells the
// opener through `confirm`; "no", the close mark or a tap outside leave everything as it was.
MessagePopup {
    objectName: "networkingMessagePopup"
    property QtObject confirm: null
    onTap: function() { if (confirm) confirm.call() }
}
