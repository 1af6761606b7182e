import QtQuick
import Tarvo.UiKit
import Tarvo.Localization

// One section of the desktop shell: the page its feature gives, or, until one is given, a quiet
// placeholder with the section's icon and name. `empty` shows nothing at all (a section whose
// application the member lacks).
// The page is built the first time its section shows and kept from then on, so switching keeps
// its state while sections the member never opens cost no memory. `eager` builds it as soon as it
// is given, for a slot whose owner decides itself when to give its page.
Item {
    id: slot
    property Component page
    property bool empty: false
    property string titleKey
    property string icon
    property bool shown: false
    property bool eager: false
    property bool visited: false
    onShownChanged: if (shown) visited = true
    Component.onCompleted: if (shown) visited = true

    Loader {
        objectName: "sectionPage"
        anchors.fill: parent
        active: !slot.empty && slot.page !== null && (slot.eager || slot.visited)
        sourceComponent: slot.page
    }

    // Made only for a slot no feature filled: the filled ones never show it.
    Loader {
        anchors.fill: parent
        active: !slot.empty && slot.page === null
        sourceComponent: placeholder
    }

    Component {
        id: placeholder
        Rectangle {
            objectName: "sectionPlaceholder"
            color: Theme.background
            Column {
                anchors.centerIn: parent
                spacing: Theme.spacingM
                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 56; height: 56; radius: Theme.radiusL
                    color: Theme.accentTab
                    AppIcon { anchors.centerIn: parent; width: 26; height: 26; name: slot.icon; color: Theme.accentDeep }
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "sectionPlaceholderTitle"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: I18n.t(slot.titleKey) + I18n.refresh
                    font: TextStyles.bold(Theme.fontTitle); color: Theme.textPrimary
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: I18n.t("desktop_section_soon") + I18n.refresh
                    font: TextStyles.regular(Theme.fontBody); color: Theme.textSecondary
                }
            }
        }
    }
}
