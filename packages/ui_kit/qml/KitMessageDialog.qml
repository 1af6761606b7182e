import QtQuick
import Tarvo.UiKit
// The shared message popup as the kit's opener shows it: its button (or "yes") calls `confirm`,
// its close mark `dismissed`; either may be absent.
MessagePopup {
    id: dialog
    property QtObject confirm: null
    property QtObject dismissed: null
    onTap: function() { if (dialog.confirm) dialog.confirm.call() }
    onCancel: function() { if (dialog.dismissed) dialog.dismissed.call() }
}
