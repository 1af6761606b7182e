import QtQuick
import Tarvo.UiKit
import Tarvo.Localization
import Tarvo.Desktop
import Tarvo.Relationship
// The relationship settings: the logout header, the member row, and the account and app settings
// lists; a row's tap runs its setting's action. The rows follow the member's profile.
BasePage {
    id: page
    objectName: "networkingSettingsPage"
    property SettingsController controller: SettingsController {}
    backgroundColor: Theme.backgroundMiniApp
    bodyColor: Theme.backgroundMiniApp
    Component.onCompleted: controller.initItems()

    appBar: Component {
        SimpleNavBar {
            objectName: "settingsNavBar"
            titleKey: "settings"
            textColor: Theme.textInk
            onPressBackButton: function() { Router.pop() }
        }
    }

    builder: Component {
        Flickable {
            objectName: "settingsScroll"
            contentHeight: column.height + 32
            clip: true
            Column {
                id: column
                x: 16; y: 8
                width: parent.width - 32
                spacing: 16
                Repeater {
                    model: page.controller.settingItems
                    delegate: Loader {
                        required property var modelData
                        required property int index
                        width: column.width
                        sourceComponent: modelData.kind === "header" ? headerRow
                                       : modelData.kind === "user" ? userRow
                                       : modelData.kind === "options" ? optionsRow : null
                        property var entry: modelData
                        property int entryIndex: index
                    }
                }
            }
            Component {
                id: headerRow
                SectionHeaderWidget {
                    objectName: "settingsHeader"
                    x: -ScreenUtil.w(20) + 4
                    width: parent ? parent.width + ScreenUtil.w(20) - 4 : 0
                    titleText: I18n.t(parent.entry.titleKey) + I18n.refresh
                    valueText: I18n.t(parent.entry.valueText) + I18n.refresh
                    filledStyle: true
                    icon: "settingsLogout"; iconSize: 24
                    onViewAll: function() { page.controller.logout() }
                }
            }
            Component {
                id: userRow
                CurrentUserRowWidget {
                    objectName: "settingsMember"
                    item: parent.entry.user
                }
            }
            Component {
                id: optionsRow
                OptionsListWidget {
                    objectName: "settingsList" + parent.entryIndex
                    list: parent.entry
                    readonly property int entryIndex: parent.entryIndex
                    onSelected: function(row) { page.controller.selectRow(entryIndex, row) }
                }
            }
        }
    }
}
