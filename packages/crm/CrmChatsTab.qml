import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
// The Chats tab until the CRM inbox joins: its header and a note that it is coming.
MiniAppScrollPage {
    MiniAppPageHeader { title: "Chats"; subtitle: "" }
    MiniAppEmptyCard { objectName: "crmChatsComingSoon"; title: I18n.t("coming_soon") + I18n.refresh }
}
