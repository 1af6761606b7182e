import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Account
// Asks before signing out. It can be dismissed; confirming does not close it: the page that
// logout opens replaces the whole stack, popup included.
ConfirmPopup {
    id: popup
    objectName: "logoutConfirmPopup"
    property QtObject entry
    title: I18n.t("logout") + I18n.refresh
    description: I18n.t("logout_description") + I18n.refresh
    confirmText: I18n.t("logout") + I18n.refresh
    iconName: "logoutMainIcon"
    isLoading: CurrentUser.pendingIds.indexOf("logout") >= 0
    onConfirmed: if (entry) entry.performLogout()
}
