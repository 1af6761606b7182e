import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
import Tarvo.Call
// Why the screen cannot be shared: the system refused recording it. Open the system's settings, or
// restart the program once allowed.
ConfirmPopup {
    id: popup
    objectName: "screenRecordingPopup"
    title: I18n.t("call_screen_recording_title") + I18n.refresh
    description: I18n.t("call_screen_recording_description") + I18n.refresh
    confirmText: "call_screen_recording_open_settings"
    iconComponent: Component { LucideIcon { name: "screenShare"; size: 24; color: Theme.accent } }
    canDismiss: true
    secondaryLabel: "call_screen_recording_reopen"
    onConfirmed: { Router.pop(); ScreenShare.openSettings() }
    // Set as a value: a property named like a handler cannot be bound in a declaration.
    Component.onCompleted: popup.onSecondary = () => ScreenShare.relaunch()
}
