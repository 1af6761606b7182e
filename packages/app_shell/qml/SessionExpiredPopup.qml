import QtQuick
import Qt.labs.lottieqt
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Account
// Says the session is over; the only way on is logging out, which replaces the whole stack and
// the popup with it.
ConfirmPopup {
    id: popup
    objectName: "sessionExpiredPopup"
    property QtObject entry
    title: I18n.t("session_expired") + I18n.refresh
    description: I18n.t("session_expired_description") + I18n.refresh
    confirmText: I18n.t("logout") + I18n.refresh
    canDismiss: false
    iconHeight: ScreenUtil.h(72)
    // The animation draws at its own 72 px; it is scaled to the slot.
    iconComponent: Item {
        LottieAnimation {
            objectName: "sessionExpiredClock"
            width: 72; height: 72
            transformOrigin: Item.TopLeft
            scale: parent.width / 72
            source: Qt.resolvedUrl("clock.json")
            loops: LottieAnimation.Infinite
            autoPlay: true
        }
    }
    isLoading: CurrentUser.pendingIds.indexOf("logout") >= 0
    onConfirmed: if (entry) entry.performLogout()
}
